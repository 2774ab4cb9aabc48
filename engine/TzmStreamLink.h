// TzmStreamLink: names the undo list, the load list and the save list a persisted component
// belongs to; each setter moves the component between the lists' members.
// Thread: GUI; may allocate.
#pragma once

namespace nd {

class Component;
class TzmWStream;
class TzmWStreamList;
class TzmWUndo;
class TzmWStreamLoad;
class TzmWStreamSave;

class TzmStreamLink {
public:
    explicit TzmStreamLink(TzmWStream& owner);
    ~TzmStreamLink();
    TzmStreamLink(const TzmStreamLink&) = delete;
    TzmStreamLink& operator=(const TzmStreamLink&) = delete;

    TzmWUndo* zmUndo() const { return undo_; }
    TzmWStreamLoad* zmStreamLoad() const { return load_; }
    TzmWStreamSave* zmStreamSave() const { return save_; }
    bool zmSkipLoading() const { return skipLoading_; }

    void SetzmUndo(TzmWUndo* list);
    void SetzmStreamLoad(TzmWStreamLoad* list);
    void SetzmStreamSave(TzmWStreamSave* list);
    void SetzmSkipLoading(bool skip) { skipLoading_ = skip; }

    // A list was destroyed: forget it.
    void ListDestroyed(Component* list);

private:
    void Move(TzmWStreamList* from, TzmWStreamList* to);

    TzmWStream& owner_;
    TzmWUndo* undo_ = nullptr;
    TzmWStreamLoad* load_ = nullptr;
    TzmWStreamSave* save_ = nullptr;
    bool skipLoading_ = false;
};

} // namespace nd
