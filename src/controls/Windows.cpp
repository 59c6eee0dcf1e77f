#include "controls/Windows.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <unordered_map>

namespace {

struct THandleTable {
  std::unordered_map<HWND, TWindowTarget*> Targets;
  // Multiples of 4 from $10000: small numbers stay free for message
  // parameters that are not handles, and nothing is ever handed out twice.
  HWND Next = 0x10000;
};

THandleTable& Table() {
  static auto* T = new THandleTable;  // outlives every control, even at exit
  return *T;
}

}  // namespace

HWND AllocateHWnd(TWindowTarget* Target) {
  THandleTable& T = Table();
  HWND H = T.Next;
  T.Next += 4;
  T.Targets[H] = Target;
  return H;
}

void DeallocateHWnd(HWND Handle) { Table().Targets.erase(Handle); }

TWindowTarget* FindHWnd(HWND Handle) {
  if (Handle == 0) return nullptr;
  auto& M = Table().Targets;
  auto It = M.find(Handle);
  return It == M.end() ? nullptr : It->second;
}

bool IsWindow(HWND Handle) { return FindHWnd(Handle) != nullptr; }

LRESULT SendMessage(HWND Handle, UINT Msg, WPARAM WParam, LPARAM LParam) {
  TWindowTarget* Target = FindHWnd(Handle);
  if (!Target) return 0;
  TMessage M{Msg, WParam, LParam, 0};
  Target->WindowProc(M);
  return M.Result;
}

bool PostMessage(HWND Handle, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (!IsWindow(Handle) || !QCoreApplication::instance()) return false;
  // Looked up again on delivery: the window may be gone by then.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [=] { SendMessage(Handle, Msg, WParam, LParam); }, Qt::QueuedConnection);
  return true;
}
