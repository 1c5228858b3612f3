// A log of calls that many threads append to at once, for the test faces.
// Each thread appends to a buffer of its own, so a call never waits for a lock
// another thread holds; a reader gathers the buffers in the order the calls
// were made. A long-running process calls without end: each thread's buffer
// keeps its most recent calls only.
#pragma once
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace emu::core {

template <class Record>
class CallLog {
 public:
  explicit CallLog(size_t limitPerThread) : limit_(limitPerThread) {}
  CallLog(const CallLog&) = delete;
  CallLog& operator=(const CallLog&) = delete;

  void Append(Record record) {
    Buffer& buffer = Mine();
    const uint64_t sequence = next_.fetch_add(1, std::memory_order_relaxed);
    std::lock_guard<std::mutex> guard(buffer.lock);
    if (buffer.entries.size() >= limit_) buffer.entries.erase(buffer.entries.begin(), buffer.entries.begin() + limit_ / 2);
    buffer.entries.push_back({sequence, std::move(record)});
  }

  std::vector<Record> Read() const {
    std::vector<Entry> all;
    {
      std::lock_guard<std::mutex> guard(buffersLock_);
      for (const auto& buffer : buffers_) {
        std::lock_guard<std::mutex> held(buffer->lock);
        all.insert(all.end(), buffer->entries.begin(), buffer->entries.end());
      }
    }
    std::sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) { return a.sequence < b.sequence; });
    std::vector<Record> records;
    records.reserve(all.size());
    for (Entry& entry : all) records.push_back(std::move(entry.record));
    return records;
  }

  // Also forgets the buffers of threads that have ended.
  void Clear() {
    std::lock_guard<std::mutex> guard(buffersLock_);
    for (const auto& buffer : buffers_) {
      std::lock_guard<std::mutex> held(buffer->lock);
      buffer->entries.clear();
    }
    std::erase_if(buffers_, [](const std::shared_ptr<Buffer>& buffer) { return buffer.use_count() == 1; });
  }

 private:
  struct Entry {
    uint64_t sequence;
    Record record;
  };
  struct Buffer {
    std::mutex lock;
    std::vector<Entry> entries;
  };

  // The calling thread's buffer of this log, made on its first call.
  Buffer& Mine() {
    thread_local std::vector<std::pair<const CallLog*, std::shared_ptr<Buffer>>> mine;
    for (const auto& [log, buffer] : mine) {
      if (log == this) return *buffer;
    }
    auto buffer = std::make_shared<Buffer>();
    {
      std::lock_guard<std::mutex> guard(buffersLock_);
      buffers_.push_back(buffer);
    }
    mine.emplace_back(this, buffer);
    return *buffer;
  }

  const size_t limit_;
  std::atomic<uint64_t> next_{0};
  mutable std::mutex buffersLock_;
  std::vector<std::shared_ptr<Buffer>> buffers_;
};

}  // namespace emu::core
