/*
 * The constructor records baselines: the process-wide tick count and each live thread's schedstat.
 * Run samples the threads until the time is up, then reads the tick count again. CpuMs and Wakeups
 * sum each thread's last minus first reading, so they are meaningful only after Run.
 */
#include "bench/launcher/IdleMeter.h"

#include "bench/launcher/Clock.h"
#include "bench/launcher/LinuxProc.h"

IdleMeter::IdleMeter(int unixPid) : pid_(unixPid) {
  tickBefore_ = linux_proc::ProcessCpuMs(pid_);
  // Threads alive at the start count from their value now; later ones from zero.
  for (const auto& [tid, stat] : linux_proc::ThreadSchedstats(pid_)) {
    threads_[tid] = {stat, stat, false};
  }
}

void IdleMeter::Run(DWORD durationMs, DWORD sampleMs) {
  double end = NowMs() + durationMs;
  for (;;) {
    double left = end - NowMs();
    if (left <= 0) break;
    // The last sleep is cut to the time left. For example, 600 ms with 250 ms samples sleeps 250,
    // 250 and 100.
    Sleep(static_cast<DWORD>(left < sampleMs ? left : sampleMs));
    Sample();
  }
  tickAfter_ = linux_proc::ProcessCpuMs(pid_);
}

void IdleMeter::Sample() {
  std::map<int, linux_proc::Schedstat> now = linux_proc::ThreadSchedstats(pid_);
  for (auto& [tid, thread] : threads_) {
    auto found = now.find(tid);
    if (found != now.end()) {
      thread.last = found->second;
    } else if (!thread.ended) {
      thread.ended = true;  // its last sample stands
      ++ended_;
    }
  }
  for (const auto& [tid, stat] : now) {
    // A thread that appears later gets a zero first reading, so all of its counters count.
    if (!threads_.count(tid)) threads_[tid] = {{}, stat, false};
  }
}

double IdleMeter::CpuMs() const {
  long long total = 0;
  for (const auto& [tid, thread] : threads_) total += thread.last.cpuNs - thread.first.cpuNs;
  return total / 1e6;
}

long long IdleMeter::Wakeups() const {
  long long total = 0;
  for (const auto& [tid, thread] : threads_) total += thread.last.runs - thread.first.runs;
  return total;
}
