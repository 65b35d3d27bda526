// Reading a folder of 20,000 files the way the file list does (worker,
// extension filter, one CFileObject per file, then the name sort of the
// list, as its rows are ordered) against a bare readdir + stat loop over the
// same folder, in the same run; and the worker alone. The CPU time counts
// every thread of the process, the worker's too: on a busy machine it varies
// less than the real time. The folder is made once in the temporary folder and removed at
// exit.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "files/CFileObjectEnumThread.h"
#include "files/FileListFunctions.h"
#include "platform/CUiEventQueue.h"

namespace {

constexpr int kFiles = 20000;

struct Folder {
    Folder() {
        char pattern[] = "/tmp/ruvo2-bench-XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        path = pattern;
        for (int i = 0; i < kFiles; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "/img%d.png", i);
            if (FILE* file = std::fopen((path + name).c_str(), "wb")) {
                std::fputc(i & 0xFF, file);
                std::fclose(file);
            }
        }
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

const Folder& TheFolder() {
    static const Folder folder;
    return folder;
}

void BareReaddirAndStat(benchmark::State& state) {
    const std::string& path = TheFolder().path;
    for (auto _ : state) {
        DIR* dir = opendir(path.c_str());
        size_t files = 0;
        int64_t bytes = 0;
        while (const dirent* d = readdir(dir)) {
            struct stat st {};
            if (fstatat(dirfd(dir), d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
                ++files;
                bytes += st.st_size;
            }
        }
        closedir(dir);
        benchmark::DoNotOptimize(bytes);
        if (files != size_t(kFiles)) state.SkipWithError("wrong count");
    }
}
BENCHMARK(BareReaddirAndStat)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The worker alone: from the start of the reading to its message.
void WorkerReading(benchmark::State& state) {
    const CItemIDList folder(TheFolder().path);
    CUiEventQueue queue;
    int target = 0;
    auto reader = std::make_shared<CFileObjectEnumThread>();
    reader->AddExtension("png");
    for (auto _ : state) {
        reader->Start(folder, &queue, &target, CFileObjectEnumThread::kLinksToFolders);
        queue.WaitForCount(1, std::chrono::seconds(60));
        state.PauseTiming();
        queue.Pump([](UiEvent&) {});
        reader->Stop();
        reader->DeleteEntries();
        state.ResumeTiming();
    }
}
BENCHMARK(WorkerReading)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void FileListReading(benchmark::State& state) {
    const CItemIDList folder(TheFolder().path);
    CUiEventQueue queue;
    int target = 0;
    auto reader = std::make_shared<CFileObjectEnumThread>();
    reader->AddExtension("png");
    for (auto _ : state) {
        reader->Start(folder, &queue, &target, CFileObjectEnumThread::kLinksToFolders);
        queue.WaitForCount(1, std::chrono::seconds(60));
        queue.Pump([](UiEvent&) {});
        reader->Stop();
        std::vector<std::unique_ptr<CFileObject>> rows;
        for (int i = 0; i < reader->GetEntryCount(); ++i) rows.push_back(reader->TakeEntry(i));
        std::vector<const CFileObject*> objects;
        for (const auto& row : rows) objects.push_back(row.get());
        const std::vector<int> order = OrderFileObjects(objects, FileSortKey::name, false);
        std::vector<std::unique_ptr<CFileObject>> sorted;
        for (const int index : order) sorted.push_back(std::move(rows[size_t(index)]));
        rows = std::move(sorted);
        if (rows.size() != size_t(kFiles)) state.SkipWithError("wrong count");
        // The rows stay until the next folder is visited: not part of listing this one.
        state.PauseTiming();
        rows.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(FileListReading)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace
