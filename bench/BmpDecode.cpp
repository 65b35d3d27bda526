// BMP reading beside Pillow's: a 4096 x 4096 24-bit bitmap written by Pillow.
// PillowLoad runs Pillow in a child process that opens and loads the same
// file repeatedly and reports its own mean, so Python's start-up is not
// counted.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/CRuvo2Data.h"
#include "files/CSerializerImageBmp.h"
#include "files/SerializerFunctions.h"

namespace {

// Takes the target folder as its argument. The three channels are one radial gradient as it is,
// rotated and flipped.
const char kMakePicture[] = R"(
import sys
from PIL import Image
d = sys.argv[1]
W = H = 4096
im = Image.radial_gradient('L').resize((W, H))
Image.merge('RGB', (im, im.transpose(Image.Transpose.ROTATE_90), im.transpose(Image.Transpose.FLIP_TOP_BOTTOM))) \
    .save(d + '/rgb24.bmp')
)";

// The first load runs before the clock starts, so the plugin import and a cold file cache stay out
// of the mean. load() is needed because open() alone does not decode the pixels.
const char kPillowTimer[] = R"(
import sys, time
from PIL import Image
path, n = sys.argv[1], int(sys.argv[2])
Image.open(path).load()
start = time.perf_counter()
for _ in range(n):
    Image.open(path).load()
print((time.perf_counter() - start) / n)
)";

// Returns what the command printed, or an empty string when the pipe cannot be opened or the
// command exits with a non-zero status. Partial output of a failed command is dropped.
std::string RunCapture(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string text;
    char buffer[256];
    while (fgets(buffer, sizeof(buffer), pipe)) text += buffer;
    return pclose(pipe) == 0 ? text : std::string();
}

std::string WriteScript(const std::string& dir, const char* name, const char* text) {
    const std::string path = dir + "/" + name;
    FILE* f = std::fopen(path.c_str(), "w");
    std::fputs(text, f);
    std::fclose(f);
    return path;
}

// The folder of the picture, made once; empty when Pillow is missing.
const std::string& Picture() {
    // The initialiser runs once per process, so a failure is remembered too and both benchmarks
    // then skip.
    static const std::string dir = [] {
        const std::string folder = (std::filesystem::temp_directory_path() / "ruvo2-bench-bmp").string();
        std::filesystem::create_directories(folder);
        // A picture left by an earlier run is reused, so a change to kMakePicture shows only after
        // the old file is deleted.
        if (std::filesystem::exists(folder + "/rgb24.bmp")) return folder;
        const std::string script = WriteScript(folder, "make.py", kMakePicture);
        if (std::system(("/usr/bin/python3 " + script + " " + folder).c_str()) != 0) return std::string();
        return folder;
    }();
    return dir;
}

void RuvoRead(benchmark::State& state) {
    if (Picture().empty()) return state.SkipWithError("/usr/bin/python3 with Pillow is needed");
    // The picture's 4096-pixel sides lie within these limits.
    SetCanvasLimits({8000, 8000});
    const std::string path = Picture() + "/rgb24.bmp";
    CSerializerImageBmp bmp;
    for (auto _ : state) {
        // A new document for each pass, so its construction and destruction are part of the time.
        CRuvo2Data data;
        if (!bmp.Read(path, data, false)) return state.SkipWithError(bmp.GetErrorText().c_str());
        benchmark::DoNotOptimize(data.GetCurrentPage());
    }
}

void PillowLoad(benchmark::State& state) {
    if (Picture().empty()) return state.SkipWithError("/usr/bin/python3 with Pillow is needed");
    const std::string script = WriteScript(Picture(), "time.py", kPillowTimer);
    const std::string command = "/usr/bin/python3 " + script + " " + Picture() + "/rgb24.bmp 10";
    for (auto _ : state) {
        const std::string seconds = RunCapture(command);
        if (seconds.empty()) return state.SkipWithError("Pillow failed");
        // The script prints the mean seconds of one load, which stands as this iteration's time;
        // stod stops at the trailing newline.
        state.SetIterationTime(std::stod(seconds));
    }
}

BENCHMARK(RuvoRead)->Unit(benchmark::kMillisecond);
// UseManualTime makes the library take the reported mean instead of the child's whole run. Five
// iterations mean five child processes of 10 timed loads each.
BENCHMARK(PillowLoad)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
