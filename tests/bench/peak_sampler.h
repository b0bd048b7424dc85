// The peak private memory of the running process, for the benchmarks.
// Under Wine PeakPagefileUsage is the current value, not the peak, so a
// thread samples PagefileUsage every 2 ms.
#pragma once

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>

namespace kelo::bench {

inline SIZE_T Private() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
    return counters.PagefileUsage;
}

// The highest private memory since the last Reset, sampled every 2 ms.
class PeakSampler {
public:
    PeakSampler() : thread_(::CreateThread(nullptr, 0, &PeakSampler::Run, this, 0, nullptr)) {}
    ~PeakSampler() {
        stop_ = true;
        ::WaitForSingleObject(thread_, INFINITE);
        ::CloseHandle(thread_);
    }
    PeakSampler(const PeakSampler&) = delete;
    PeakSampler& operator=(const PeakSampler&) = delete;
    void Reset() { peak_ = Private(); }
    SIZE_T Peak() const { return std::max<SIZE_T>(peak_, Private()); }

private:
    static DWORD WINAPI Run(void* self) {
        auto* sampler = static_cast<PeakSampler*>(self);
        while (!sampler->stop_) {
            const SIZE_T now = Private();
            if (now > sampler->peak_) sampler->peak_ = now;
            ::Sleep(2);
        }
        return 0;
    }
    std::atomic<bool> stop_{false};
    std::atomic<SIZE_T> peak_{0};
    HANDLE thread_;
};

}  // namespace kelo::bench
