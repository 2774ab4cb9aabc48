// Wave files handed to the mono-split converter are outside input: any bytes, written to a file,
// are opened and split. Opening and splitting may report an error, never crash or hang, and a
// mono file produced must describe no more frames than it holds.
#include "soundfiles/TzmDXFileConvert.h"
#include "soundfiles/WaveFile.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// A folder of its own for this process, removed when the fuzzer exits.
struct TempFolder {
    std::filesystem::path path = std::filesystem::temp_directory_path()
        / ("nd-fuzz-file-convert-" + std::to_string(::getpid()));
    TempFolder() { std::filesystem::create_directories(path); }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

const std::filesystem::path& Folder()
{
    static const TempFolder folder;
    return folder.path;
}

// Splitting into hundreds of files is legal but slow; the parsing is the same for fewer.
constexpr int kMostChannelsSplit = 16;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path source = Folder() / "take.wav";
    {
        std::ofstream out(source, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    nd::Component form(nullptr);
    auto* convert = new nd::TzmDXFileConvert(&form);
    convert->OnzmDXError
        = [](std::uint32_t, const std::string&, const std::string&, const std::string&) {};
    convert->SetzmDXFilename(source.string());
    if (convert->zmDXFileChannels() <= kMostChannelsSplit)
        convert->SetzmDXExport(true);

    for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
        if (entry.path() == source)
            continue;
        nd::TWaveFileInfo mono;
        if (!nd::WaveOpenForRead(entry.path().string(), mono))
            std::abort(); // the converter wrote a file the program cannot read back
        const std::int64_t stated
            = std::int64_t { mono.FrameCount } * mono.Format.BlockAlign + mono.DataOffset;
        if (stated > mono.Stream->Size())
            std::abort();
        nd::WaveClose(mono);
        std::filesystem::remove(entry.path());
    }
    return 0;
}
