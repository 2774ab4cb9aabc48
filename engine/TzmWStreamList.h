// TzmWStreamList: writes and reads the sheet format for its member components (banner,
// identification, application blocks, one component block per member, end token).
// Thread: GUI; may allocate.
#pragma once

#include "engine/Component.h"
#include "engine/SheetError.h"
#include "engine/SheetLoadObserver.h"
#include "engine/Stream.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nd {

class TzmWStream;
class SheetRollback;

class TzmWStreamList : public Component {
    ND_COMPONENT_CLASS
public:
    using SaveEvent = std::function<void(Stream& s)>;
    using SizeEvent = std::function<void(int& size)>;
    using LoadEvent = std::function<void(Stream& s, const std::string& fileKennung)>;
    using ClassNotFoundEvent = std::function<void(Stream& s, const std::string& className,
        const std::string& name, int version, bool& seekForward)>;
    using IdentifyEvent = std::function<void(bool& proceed, const std::string& identify)>;

    explicit TzmWStreamList(Component* owner);
    ~TzmWStreamList() override;

    const std::string& zmStreamIdentify() const { return streamIdentify_; }
    void SetzmStreamIdentify(const std::string& v) { streamIdentify_ = v; }
    const std::string& zmEventIdentify() const { return eventIdentify_; }
    void SetzmEventIdentify(const std::string& v) { eventIdentify_ = v; }
    const std::string& zmStreamName() const { return streamName_; }
    void SetzmStreamName(const std::string& v) { streamName_ = v; }
    int zmUnKnownObjects() const { return unknownObjects_; }
    void SetzmUnKnownObjects(int) { } // counted by the reader only

    SaveEvent zmOnSaveBevoreComponents, zmOnSaveAfterComponents;
    SizeEvent zmOnAddSizeBevoreComponents, zmOnAddSizeAfterComponents;
    LoadEvent zmOnLoadBevoreComponents, zmOnLoadAfterComponents;
    ClassNotFoundEvent zmOnClassNotFound;
    LoadEvent zmOnLoadEnd;
    IdentifyEvent zmOnLoadIdentify;

    const std::vector<TzmWStream*>& Members() const { return members_; }

    virtual void ComponentChanging(TzmWStream* component);
    virtual void AddMember(TzmWStream* component);
    virtual void RemoveMember(TzmWStream* component);

    // Writes the whole sheet. A member whose AddStreamSize differs from what its SaveToStream
    // writes throws SheetError rather than leave a sheet that cannot be read back.
    void SaveToStream(Stream& s);
    // Reads a sheet; returns whether its identification was accepted (LastLoadReport says why
    // not). Damaged data throws
    // SheetError, and then every member keeps the values it had before the load. Each block's
    // reader sees only its own block.
    bool LoadFromStream(Stream& s);

    // What the last LoadFromStream met besides the blocks it read.
    const SheetLoadReport& LastLoadReport() const { return report_; }
    // Told about every block while a load runs (null: nobody). The caller keeps ownership.
    void SetLoadObserver(SheetLoadObserver* observer) { observer_ = observer; }

    void ResetChangeMarks();
    TzmWStream* FindMember(const std::string& name, const std::string& className) const;

    void Notification(Component* component, Operation operation) override;

private:
    bool ReadSheet(Stream& s, SheetRollback& rollback);
    void ReadComponentBlock(Stream& s, int format);
    void PassOverComponentBlock(Stream& s, const SheetComponentHeader& header, int format);
    void NoteStrayData(Stream& s, std::int64_t at);
    void ReadEventBlock(Stream& s, bool before, std::string& lastEvent, SheetRollback& rollback);
    void WriteComponentBlock(Stream& s, TzmWStream& member);
    void WriteEventBlock(
        Stream& s, std::string_view token, const SizeEvent& size, const SaveEvent& save);

    std::string streamIdentify_ = "zmWStream";
    std::string eventIdentify_ = "event";
    std::string streamName_ = "File";
    int unknownObjects_ = 0;
    std::vector<TzmWStream*> members_;
    SheetLoadReport report_;
    SheetLoadObserver* observer_ = nullptr;
};

} // namespace nd
