// An update of 200 files (about 20 MB unpacked) from the loopback update
// server, next to the same job done plainly (libcurl over one easy handle,
// the MD5 of each body, zlib's uncompress and the file writes), in the same
// run. The update's time includes the difference list, the digests, the
// unpacking, the files and the resume list. Goal: at most 1.2x.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "HttpUpdateServer.h"
#include "ResourceManager.h"
#include "UpdateTestSupport.h"

namespace {

constexpr int kFiles = 200;
constexpr std::size_t kFileBytes = 100 * 1024;
const char kDiffPath[] = "/_res/1.2/37/Md5List/DiffMd5List/zh_CN/android/sorvi/DiffMd5List_36.37.csv";
const char kFileBase[] = "/_res/1.2/37/Resource_Zip/";

// Resource-like bytes: runs of noise (as in images) between runs of
// repeated text (as in layouts and tables), about 60% kept by zlib.
std::string ResourceBytes(std::mt19937& random) {
  std::string bytes;
  bytes.reserve(kFileBytes);
  static const std::string text = "<node name=\"panel\" x=\"10\" y=\"20\" image=\"ui/panel.png\"/>\n";
  while (bytes.size() < kFileBytes) {
    const std::size_t noise = 256 + random() % 512;
    for (std::size_t i = 0; i < noise; ++i) bytes.push_back(char(random()));
    bytes += text.substr(0, 20 + random() % (text.size() - 20));
  }
  bytes.resize(kFileBytes);
  return bytes;
}

struct Site {
  httpserve::HttpUpdateServer server{httpserve::HttpUpdateServer::Limits{1 << 30, std::chrono::hours(1), 16384}};
  std::vector<std::string> names;
  std::vector<std::string> digests;  // of the packed bodies, as the list gives them
  std::size_t wireBytes = 0;

  Site() {
    std::mt19937 random(7);
    std::vector<updatetest::Entry> entries;
    for (int i = 0; i < kFiles; ++i) {
      const std::string name = "res/dir" + std::to_string(i % 10) + "/file" + std::to_string(i) + ".png";
      const std::string content = ResourceBytes(random);
      const std::string packed = updatetest::Pack(content);
      wireBytes += packed.size();
      digests.push_back(updatetest::Md5Hex(packed));
      entries.push_back({i + 1, name, digests.back(), static_cast<long long>(content.size())});
      server.SetBody(kFileBase + name + ".dat", packed);
      names.push_back(name);
    }
    server.SetBody(kDiffPath, updatetest::DiffListCsv(entries));
    server.Start();
  }
};

Site& TheSite() {
  static Site site;
  return site;
}

extern "C" std::size_t Append(char* data, std::size_t size, std::size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

// The same job done plainly: the difference list and the 200 bodies over one
// libcurl easy handle, each body's MD5 checked, unpacked with zlib's
// uncompress and written to its file (folders made as needed).
void BM_PlainCurlUnpackWrite(benchmark::State& state) {
  Site& site = TheSite();
  for (auto _ : state) {
    state.PauseTiming();
    auto root = std::make_unique<updatetest::ScratchDir>();
    state.ResumeTiming();
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
    std::string list;
    const std::string listUrl = site.server.BaseUrl() + kDiffPath;
    curl_easy_setopt(curl, CURLOPT_URL, listUrl.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &list);
    bool ok = curl_easy_perform(curl) == CURLE_OK && !list.empty();
    std::string content(kFileBytes, '\0');
    for (std::size_t i = 0; ok && i < site.names.size(); ++i) {
      std::string body;
      const std::string url = site.server.BaseUrl() + kFileBase + site.names[i] + ".dat";
      curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
      curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
      ok = curl_easy_perform(curl) == CURLE_OK && updatetest::Md5Hex(body) == site.digests[i];
      uLongf size = static_cast<uLongf>(content.size());
      ok = ok && uncompress(reinterpret_cast<Bytef*>(&content[0]), &size, reinterpret_cast<const Bytef*>(body.data()),
                            static_cast<uLong>(body.size())) == Z_OK;
      const std::string path = root->path + site.names[i];
      std::error_code ignored;
      std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
      FILE* f = ok ? std::fopen(path.c_str(), "wb") : nullptr;
      ok = f && std::fwrite(content.data(), 1, size, f) == size;
      if (f) ok = std::fclose(f) == 0 && ok;
    }
    curl_easy_cleanup(curl);
    if (!ok) {
      state.SkipWithError("plain download, check, unpack or write failed");
      break;
    }
    state.PauseTiming();
    root.reset();
    state.ResumeTiming();
  }
}

void BM_ResourceUpdate(benchmark::State& state) {
  Site& site = TheSite();
  for (auto _ : state) {
    state.PauseTiming();
    auto root = std::make_unique<updatetest::ScratchDir>();
    CVersion version;
    version.m_RVersion = "1.2.5";
    version.m_LResVer = "36";
    version.m_RResVer = "37";
    CVersion::Env env;
    env.tempDir = root->path + "tempData/";
    version.Configure(env);
    auto manager = std::make_unique<ResourceManager>(root->path, version);
    manager->m_strResServerUrl = site.server.BaseUrl();
    state.ResumeTiming();
    manager->CreateTempDirectory();
    if (manager->UpdateMd5List() != 1 || !manager->_UpdateAllFile() || version.m_LResVer != "37") {
      state.SkipWithError("update failed");
      break;
    }
    state.PauseTiming();  // removing the scratch directory is not part of the update
    manager.reset();
    root.reset();
    state.ResumeTiming();
  }
}

// Loopback times drift with the machine's load, so both run as several
// repetitions, interleaved, and the medians are compared.
BENCHMARK(BM_PlainCurlUnpackWrite)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(7);
BENCHMARK(BM_ResourceUpdate)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(7);

}  // namespace

int main(int argc, char** argv) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  benchreport::MedianReporter reporter;
  return benchreport::runBenchmarks(
      argc, argv, {"--benchmark_enable_random_interleaving=true", "--benchmark_report_aggregates_only=true"}, &reporter,
      [&reporter] {
        const double update = reporter.median("BM_ResourceUpdate");
        const double plain = reporter.median("BM_PlainCurlUnpackWrite");
        if (update <= 0 || plain <= 0) return;
        reporter.print(benchreport::format(
            "update of %d files (%.1f MB packed): %.1f ms, plain libcurl, MD5, uncompress and writes %.1f ms, "
            "ratio %.3f (goal: at most 1.2)\n",
            kFiles, TheSite().wireBytes / 1e6, update, plain, update / plain));
        reporter.print(benchreport::ratioLine(
            "core_bench (resource update / plain libcurl, MD5, uncompress and writes)", update / plain, 1.2));
      });
}
