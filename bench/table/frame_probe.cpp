#include "frame_probe.h"

#include <chrono>
#include <utility>

#include "platform/scene/driver.h"
#include "platform/scene/input_events.h"
#include "platform/scene/runtime.h"

namespace {

double NowMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The probe that the routed entries report to, while one exists. The linker's routing can reach
// nothing but a global, as a signal handler can.
Bench::FrameProbe* activeProbe = nullptr;

}  // namespace

// The runtime's own entries under the names that the linker's --wrap gives them, and the entries
// that the calls are routed to instead. A member function takes its object as its first argument.
// When the runtime's signatures change, the link fails on the __real_ names.
void RealHandleInput(Engine::Runtime* runtime, const Engine::InputEvent& event) __asm__(
    "__real__ZN6Engine7Runtime11HandleInputERKSt7variantIJNS_11PointerDownENS_11PointerMoveENS_"
    "9PointerUpENS_12PointerLeaveENS_5WheelENS_7KeyDownENS_9TextInputENS_5PasteENS_5KeyUpEEE");
void RealBeginFrame(Engine::Runtime* runtime,
                    double seconds) __asm__("__real__ZN6Engine7Runtime10BeginFrameEd");
void RealEndFrame(Engine::Runtime* runtime) __asm__("__real__ZN6Engine7Runtime8EndFrameEv");

void RoutedHandleInput(Engine::Runtime* runtime, const Engine::InputEvent& event) __asm__(
    "__wrap__ZN6Engine7Runtime11HandleInputERKSt7variantIJNS_11PointerDownENS_11PointerMoveENS_"
    "9PointerUpENS_12PointerLeaveENS_5WheelENS_7KeyDownENS_9TextInputENS_5PasteENS_5KeyUpEEE");
void RoutedBeginFrame(Engine::Runtime* runtime,
                      double seconds) __asm__("__wrap__ZN6Engine7Runtime10BeginFrameEd");
void RoutedEndFrame(Engine::Runtime* runtime) __asm__("__wrap__ZN6Engine7Runtime8EndFrameEv");

void RoutedHandleInput(Engine::Runtime* runtime, const Engine::InputEvent& event) {
  Bench::FrameProbe* probe = activeProbe;
  if (probe) probe->InputStarted();
  RealHandleInput(runtime, event);
  if (probe) probe->InputEnded();
}

void RoutedBeginFrame(Engine::Runtime* runtime, double seconds) {
  Bench::FrameProbe* probe = activeProbe;
  if (probe) probe->UpdateStarted();
  RealBeginFrame(runtime, seconds);
  if (probe) probe->UpdateEnded();
}

void RoutedEndFrame(Engine::Runtime* runtime) {
  Bench::FrameProbe* probe = activeProbe;
  if (probe) probe->EndStarted();
  RealEndFrame(runtime);
  if (probe) probe->EndEnded();
}

namespace Bench {

FrameProbe::FrameProbe(Engine::Driver& driver, std::function<void()> applicationEndFrame,
                       std::function<void(const FrameWork&)> frameDone,
                       std::function<void()> beforeFrame)
    : driver_(driver),
      applicationEndFrame_(std::move(applicationEndFrame)),
      frameDone_(std::move(frameDone)),
      beforeFrame_(std::move(beforeFrame)) {
  activeProbe = this;
  driver_.SetFrameEnd([this] { FrameEnded(); });
}

FrameProbe::~FrameProbe() {
  driver_.SetFrameEnd(applicationEndFrame_);
  activeProbe = nullptr;
}

void FrameProbe::InputStarted() {
  inputMark_ = NowMs();
}

void FrameProbe::InputEnded() {
  work_.input += NowMs() - inputMark_;
}

void FrameProbe::UpdateStarted() {
  if (beforeFrame_) beforeFrame_();
  updateMark_ = NowMs();
}

void FrameProbe::UpdateEnded() {
  work_.update = NowMs() - updateMark_;
}

void FrameProbe::EndStarted() {
  endMark_ = NowMs();
}

void FrameProbe::EndEnded() {
  work_.end = NowMs() - endMark_;
}

void FrameProbe::FrameEnded() {
  const double start = NowMs();
  if (applicationEndFrame_) applicationEndFrame_();
  work_.save = NowMs() - start;
  frameDone_(work_);
  work_ = {};
}

}  // namespace Bench
