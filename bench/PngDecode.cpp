// PNG decoding beside Pillow's. The pictures are written by Pillow: a
// photograph-like RGB image, an RGBA one and a palette image of pixel art.
// PillowLoad runs Pillow in a child process that decodes the same file
// repeatedly and reports its own mean, so Python's start-up is not counted.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/CRuvo2Data.h"
#include "files/CSerializerImagePng.h"
#include "files/SerializerFunctions.h"

namespace {

// Times the decoding of three PNG files by CSerializerImagePng and by Pillow. Pictures() runs the
// first script to write the files and hands their folder to both benchmarks, which skip with an
// error when it is empty. RuvoRead decodes in this process, while PillowLoad starts the second
// script and passes the mean it prints, in seconds, to the library as the iteration's time. Both
// sides go back to the file's path for each decode.
const char kMakePictures[] = R"(
import sys, random
from PIL import Image
d = sys.argv[1]
W, H = 1920, 1080
random.seed(5)
rgb = Image.new('RGB', (W, H))
rgb.putdata([((x * 255) // W, (y * 255) // H, (x * y // 97 + random.randrange(24)) % 256)
             for y in range(H) for x in range(W)])
rgb.save(d + '/rgb.png')
rgba = rgb.copy()
rgba.putalpha(Image.linear_gradient('L').resize((W, H)))
rgba.save(d + '/rgba.png')
p = Image.new('P', (1024, 1024))
p.putpalette([(i * 37) % 256 for i in range(768)])
p.putdata([((x // 8) * 7 + (y // 8) * 3) % 64 for y in range(1024) for x in range(1024)])
p.save(d + '/palette.png')
)";

// Image.open puts off the decoding, so load() is what does the work. The first load runs before
// the clock starts and keeps Pillow's one-time set-up out of the mean.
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

std::string RunCapture(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string text;
    char buffer[256];
    while (fgets(buffer, sizeof(buffer), pipe)) text += buffer;
    // The output is read to its end before pclose waits, so the child cannot block on a full pipe.
    // A failing exit status gives an empty string even if text was printed, which PillowLoad takes
    // as failure.
    return pclose(pipe) == 0 ? text : std::string();
}

std::string WriteScript(const std::string& dir, const char* name, const char* text) {
    const std::string path = dir + "/" + name;
    FILE* f = std::fopen(path.c_str(), "w");
    std::fputs(text, f);
    std::fclose(f);
    return path;
}

// The folder of pictures, made once; empty when Pillow is missing.
const std::string& Pictures() {
    // A failure is remembered too: the empty string stays for the whole run and the script is not
    // tried again.
    static const std::string dir = [] {
        const std::string folder = (std::filesystem::temp_directory_path() / "ruvo2-bench-png").string();
        std::filesystem::create_directories(folder);
        // The script saves palette.png last, so its presence stands for all three, and a run that
        // stopped before it makes them again.
        if (std::filesystem::exists(folder + "/palette.png")) return folder;
        const std::string script = WriteScript(folder, "make.py", kMakePictures);
        if (std::system(("/usr/bin/python3 " + script + " " + folder).c_str()) != 0) return std::string();
        return folder;
    }();
    return dir;
}

void RuvoRead(benchmark::State& state, const char* name) {
    if (Pictures().empty()) return state.SkipWithError("/usr/bin/python3 with Pillow is needed");
    SetCanvasLimits({8000, 8000});
    const std::string path = Pictures() + "/" + name;
    CSerializerImagePng png;
    for (auto _ : state) {
        // A fresh object for each pass, so no decode finds a page left by the one before; building
        // and freeing it is part of the time.
        CRuvo2Data data;
        if (!png.Read(path, data, false)) return state.SkipWithError(png.GetErrorText().c_str());
        benchmark::DoNotOptimize(data.GetCurrentPage());
    }
}

void PillowLoad(benchmark::State& state, const char* name) {
    if (Pictures().empty()) return state.SkipWithError("/usr/bin/python3 with Pillow is needed");
    const std::string script = WriteScript(Pictures(), "time.py", kPillowTimer);
    // Ten decodes per process: with the five iterations set below, the result rests on 50 timed
    // decodes.
    const std::string command = "/usr/bin/python3 " + script + " " + Pictures() + "/" + name + " 10";
    for (auto _ : state) {
        const std::string seconds = RunCapture(command);
        if (seconds.empty()) return state.SkipWithError("Pillow failed");
        state.SetIterationTime(std::stod(seconds));
    }
}

BENCHMARK_CAPTURE(RuvoRead, rgb, "rgb.png")->Unit(benchmark::kMillisecond);
// Manual time reports the script's own mean instead of the life of the child process, and the
// fixed count keeps the library from choosing how often to start Python.
BENCHMARK_CAPTURE(PillowLoad, rgb, "rgb.png")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(RuvoRead, rgba, "rgba.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PillowLoad, rgba, "rgba.png")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(RuvoRead, palette, "palette.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PillowLoad, palette, "palette.png")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
