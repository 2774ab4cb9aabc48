// Whether the sheet loads of this thread only describe a sheet (the dump): components then keep
// the file names a sheet gives them, as stored, and open no file.
// Thread: any; the setting belongs to the calling thread.
#pragma once

namespace nd {

bool DescribingSheet();

// Sheet loads describe while this lives (scopes nest).
class ScopedSheetDescribing {
public:
    ScopedSheetDescribing();
    ~ScopedSheetDescribing();
    ScopedSheetDescribing(const ScopedSheetDescribing&) = delete;
    ScopedSheetDescribing& operator=(const ScopedSheetDescribing&) = delete;

private:
    bool previous_;
};

} // namespace nd
