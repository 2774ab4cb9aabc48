// TzmWStreamList: writes and reads the sheet format for its member components (banner,
// identification, application blocks, one component block per member, end token).
// Thread: GUI; may allocate.
#pragma once

#include "engine/Component.h"
#include "engine/Stream.h"

#include <functional>
#include <string>
#include <vector>

namespace nd {

class TzmWStream;

// A sheet whose data is damaged: a block that does not fit, a size the reader did not consume.
class SheetError : public StreamError {
public:
    using StreamError::StreamError;
};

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

    // Writes the whole sheet.
    void SaveToStream(Stream& s);
    // Reads a sheet; returns whether its identification was accepted. Damaged data throws
    // SheetError, and then every member keeps the values it had before the load.
    bool LoadFromStream(Stream& s);

    void ResetChangeMarks();
    TzmWStream* FindMember(const std::string& name, const std::string& className) const;

    void Notification(Component* component, Operation operation) override;

private:
    std::string streamIdentify_ = "zmWStream";
    std::string eventIdentify_ = "event";
    std::string streamName_ = "File";
    int unknownObjects_ = 0;
    std::vector<TzmWStream*> members_;
};

} // namespace nd
