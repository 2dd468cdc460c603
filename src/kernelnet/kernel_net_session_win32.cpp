/*
 * Runs a private real-time trace session for the kernel network provider. Start binds the trace
 * calls, stops orphaned sessions of our prefix and starts a session named for this process. It
 * then enables the IPv4 and IPv6 keywords, opens the session for reading and spawns a thread whose
 * ProcessTrace hands each record to OnEvent, which decodes it and passes decoded events to the
 * sink on that thread. Stop ends the session by its handle, after which the reading thread closes
 * the trace. Each failure after the session has started calls Stop before returning the status
 * phrase.
 */
#include "kernelnet/kernel_net_session_win32.h"

#include <span>

#include "base/dyn_calls_win32.h"
#include "base/wide_text_win32.h"
#include "kernelnet/kernel_net_session.h"

namespace netscry {
namespace {

// Microsoft-Windows-Kernel-Network.
constexpr GUID kKernelNetworkProvider = {0x7DD42A49, 0x5329, 0x4832, {0x8D, 0xFD, 0x43, 0xD9, 0x79, 0x15, 0x3A, 0x88}};
// Its keywords KERNEL_NETWORK_KEYWORD_IPV4 and KERNEL_NETWORK_KEYWORD_IPV6: the TCP and UDP
// events of each family. The decoder keeps the TCP connect, accept, disconnect and reconnect
// events and drops the rest.
constexpr ULONGLONG kKeywordIpv4 = 0x10, kKeywordIpv6 = 0x20;
// Room for each of the two names in a properties block, in wide characters.
constexpr ULONG kNameChars = 1024;
// Wnode.ClientContext 2: time stamps in system time, which the reader receives as file times.
constexpr ULONG kSystemTimeClock = 2;

// A zeroed EVENT_TRACE_PROPERTIES followed by two name areas of kNameChars wide characters: the
// logger name right after the struct, the log file name after that. BufferSize covers the whole
// block, so the platform can write names back into it. Every query, start and stop gets a fresh
// block from here.
std::vector<unsigned char> PropertiesBlock() {
  std::vector<unsigned char> block(sizeof(EVENT_TRACE_PROPERTIES) + 2 * kNameChars * sizeof(wchar_t));
  auto* p = reinterpret_cast<EVENT_TRACE_PROPERTIES*>(block.data());
  p->Wnode.BufferSize = ULONG(block.size());
  p->LoggerNameOffset = sizeof(EVENT_TRACE_PROPERTIES);
  p->LogFileNameOffset = ULONG(sizeof(EVENT_TRACE_PROPERTIES) + kNameChars * sizeof(wchar_t));
  return block;
}

// True only when the process has certainly ended: any OpenProcess failure other than "no such
// process" counts as running, so a live instance's session is never stopped. An opened handle is
// signaled once the process exits, which the zero-timeout wait tests.
bool ProcessGone(DWORD pid) {
  HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, pid);
  if (!h) return GetLastError() == ERROR_INVALID_PARAMETER;  // no such process; denied: it runs
  const bool gone = WaitForSingleObject(h, 0) == WAIT_OBJECT_0;
  CloseHandle(h);
  return gone;
}

// Stops a session by name, with a zero handle; does nothing when ControlTraceW cannot be bound,
// and its result is ignored.
void StopNamed(const std::wstring& name) {
  auto control = DynControlTraceW();
  if (!control) return;
  std::vector<unsigned char> block = PropertiesBlock();
  control(0, name.c_str(), reinterpret_cast<EVENT_TRACE_PROPERTIES*>(block.data()), EVENT_TRACE_CONTROL_STOP);
}

}  // namespace

// Each of the 64 slots gets its own properties block, so every returned name has its own area to
// be written into.
int KernelNetSession::StopOrphanSessions() {
  auto query = DynQueryAllTracesW();
  if (!query) return 0;
  constexpr ULONG kMax = 64;  // the platform's session limit
  std::vector<std::vector<unsigned char>> blocks(kMax);
  EVENT_TRACE_PROPERTIES* props[kMax];
  for (ULONG i = 0; i < kMax; ++i) {
    blocks[i] = PropertiesBlock();
    props[i] = reinterpret_cast<EVENT_TRACE_PROPERTIES*>(blocks[i].data());
  }
  ULONG count = 0;
  const ULONG error = query(props, kMax, &count);
  // ERROR_MORE_DATA means more sessions exist than the array holds; the ones returned are still
  // examined.
  if (error != ERROR_SUCCESS && error != ERROR_MORE_DATA) return 0;
  int stopped = 0;
  for (ULONG i = 0; i < count && i < kMax; ++i) {
    // The platform wrote each name at its block's LoggerNameOffset; wcsnlen keeps the read inside
    // the name area even without a terminator.
    const auto* chars = reinterpret_cast<const wchar_t*>(blocks[i].data() + props[i]->LoggerNameOffset);
    const std::wstring name(chars, wcsnlen(chars, kNameChars));
    const auto owner = KernelNetSessionOwner(Narrow(name));
    // Skips names that are not ours, our own process's session and sessions whose owner still
    // runs.
    if (!owner || *owner == GetCurrentProcessId() || !ProcessGone(*owner)) continue;
    StopNamed(name);
    ++stopped;
  }
  return stopped;
}

std::string KernelNetSession::Start(EventSink sink) {
  auto start = DynStartTraceW();
  auto control = DynControlTraceW();
  auto enable = DynEnableTraceEx2();
  auto open = DynOpenTraceW();
  auto process = DynProcessTrace();
  auto close = DynCloseTrace();
  // Every call is checked before any state changes, so a platform lacking one reports Calls and
  // leaves the object untouched.
  if (!start || !control || !enable || !open || !process || !close) return TablesOnlyNote(KernelNetStage::Calls, 0);
  StopOrphanSessions();

  sink_ = std::move(sink);
  name_ = Widen(KernelNetSessionName(GetCurrentProcessId()));
  properties_ = PropertiesBlock();
  auto* p = reinterpret_cast<EVENT_TRACE_PROPERTIES*>(properties_.data());
  p->Wnode.Flags = WNODE_FLAG_TRACED_GUID;
  p->Wnode.ClientContext = kSystemTimeClock;
  p->LogFileMode = EVENT_TRACE_REAL_TIME_MODE;
  p->FlushTimer = 1;  // seconds: events reach us within about one
  ULONG error = start(&session_, name_.c_str(), p);
  if (error == ERROR_ALREADY_EXISTS) {
    // Ours from an earlier start in this process that was never stopped: stop it, start again.
    StopNamed(name_);
    properties_ = PropertiesBlock();
    p = reinterpret_cast<EVENT_TRACE_PROPERTIES*>(properties_.data());
    p->Wnode.Flags = WNODE_FLAG_TRACED_GUID;
    p->Wnode.ClientContext = kSystemTimeClock;
    p->LogFileMode = EVENT_TRACE_REAL_TIME_MODE;
    p->FlushTimer = 1;
    error = start(&session_, name_.c_str(), p);
  }
  if (error != ERROR_SUCCESS) return TablesOnlyNote(KernelNetStage::Start, error);
  // running_ is set before enabling because Stop returns early while it is false, and the failure
  // paths below rely on Stop reaching the platform.
  stopped_ = false;
  running_ = true;

  // The keywords also bring UDP events; DecodeKernelNetEvent refuses them by ID.
  error = enable(session_, &kKernelNetworkProvider, EVENT_CONTROL_CODE_ENABLE_PROVIDER, TRACE_LEVEL_INFORMATION,
                 kKeywordIpv4 | kKeywordIpv6, 0, 0, nullptr);
  if (error != ERROR_SUCCESS) {
    Stop();
    return TablesOnlyNote(KernelNetStage::Enable, error);
  }

  EVENT_TRACE_LOGFILEW log{};
  log.LoggerName = name_.data();
  log.ProcessTraceMode = PROCESS_TRACE_MODE_REAL_TIME | PROCESS_TRACE_MODE_EVENT_RECORD;
  log.EventRecordCallback = &OnEvent;
  // OnEvent finds this object through the record's UserContext, so the object must outlive the
  // reading thread.
  log.Context = this;
  trace_ = open(&log);
  // Wine starts and enables a session (a placeholder) but refuses to open it: failure, too.
  if (trace_ == INVALID_PROCESSTRACE_HANDLE) {
    error = GetLastError();
    Stop();
    return TablesOnlyNote(KernelNetStage::Open, error);
  }
  // The handle is closed at once because the thread is never joined; it ends when ProcessTrace
  // returns.
  HANDLE thread = CreateThread(nullptr, 0, &ReadThread, this, 0, nullptr);
  if (!thread) {
    error = GetLastError();
    // The trace is closed here because no reading thread exists to close it.
    close(trace_);
    trace_ = INVALID_PROCESSTRACE_HANDLE;
    Stop();
    return TablesOnlyNote(KernelNetStage::Thread, error);
  }
  CloseHandle(thread);
  return {};
}

void KernelNetSession::Stop() {
  // The exchange lets only the first call after a start go on; later calls, or a call before any
  // start, return.
  if (stopped_.exchange(true) || !running_) return;
  running_ = false;
  if (auto control = DynControlTraceW()) {
    std::vector<unsigned char> block = PropertiesBlock();
    control(session_, nullptr, reinterpret_cast<EVENT_TRACE_PROPERTIES*>(block.data()), EVENT_TRACE_CONTROL_STOP);
  }
  // The reading thread's ProcessTrace returns once the session is gone; it closes the trace.
}

// Reads trace_ once, then blocks in ProcessTrace, which delivers events to OnEvent until the
// session stops; the trace is closed afterwards on this thread.
DWORD WINAPI KernelNetSession::ReadThread(void* self) {
  auto* s = static_cast<KernelNetSession*>(self);
  TRACEHANDLE trace = s->trace_;
  if (auto process = DynProcessTrace()) process(&trace, 1, nullptr, nullptr);
  if (auto close = DynCloseTrace()) close(trace);
  return 0;
}

void WINAPI KernelNetSession::OnEvent(PEVENT_RECORD record) {
  // Records of any other provider are dropped before the context is touched.
  if (!record || !IsEqualGUID(record->EventHeader.ProviderId, kKernelNetworkProvider)) return;
  auto* s = static_cast<KernelNetSession*>(record->UserContext);
  if (!s || !s->sink_) return;
  KernelNetEventHeader header;
  header.id = record->EventHeader.EventDescriptor.Id;
  header.version = record->EventHeader.EventDescriptor.Version;
  header.flags = record->EventHeader.Flags;
  // Passed raw: with ClientContext 2 this is the system time as a file time.
  header.time = std::uint64_t(record->EventHeader.TimeStamp.QuadPart);
  const std::span<const std::uint8_t> payload(static_cast<const std::uint8_t*>(record->UserData),
                                              record->UserData ? record->UserDataLength : 0);
  const KernelNetDecoded decoded = DecodeKernelNetEvent(header, payload);
  if (decoded) s->sink_(decoded.event);
}

}  // namespace netscry
