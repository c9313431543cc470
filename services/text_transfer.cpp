#include "services/text_transfer.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr ULONG kTransferSize = 0xFFFF;

// The transfer buffer of one call, made the editor's import/export buffer
// for as long as it lives.
class TransferBuffer {
 public:
  explicit TransferBuffer(HWND mle) : mle_(mle) {
    if (DosAllocMem(&block_, kTransferSize, PAG_COMMIT | PAG_READ | PAG_WRITE | OBJ_TILE) != NO_ERROR)
      block_ = nullptr;
    if (block_) WinSendMsg(mle_, MLM_SETIMPORTEXPORT, block_, MPFROMLONG(kTransferSize));
  }
  ~TransferBuffer() {
    if (!block_) return;
    // The editor must not keep a pointer to freed memory.
    WinSendMsg(mle_, MLM_SETIMPORTEXPORT, nullptr, MPFROMLONG(0));
    DosFreeMem(block_);
  }
  TransferBuffer(const TransferBuffer&) = delete;
  TransferBuffer& operator=(const TransferBuffer&) = delete;

  char* data() const { return static_cast<char*>(block_); }
  explicit operator bool() const { return block_ != nullptr; }

 private:
  HWND mle_;
  PVOID block_ = nullptr;
};

ULONG formatLength(HWND mle) {
  return LONGFROMMR(WinSendMsg(mle, MLM_QUERYFORMATTEXTLENGTH, MPFROMLONG(0), MPFROMLONG(-1)));
}

ULONG textLength(HWND mle) { return LONGFROMMR(WinSendMsg(mle, MLM_QUERYTEXTLENGTH, nullptr, nullptr)); }

}  // namespace

ULONG MLEInsertTextS(HWND hwndDlg, ULONG ulID, LONG iptPosition, const char* pText) {
  HWND mle = WinWindowFromID(hwndDlg, ulID);
  TransferBuffer buffer(mle);
  if (!buffer || !pText) return 0;
  size_t n = std::strlen(pText);
  ULONG before = formatLength(mle);
  IPT ipt = iptPosition;
  size_t done = 0;
  do {
    size_t chunk = std::min<size_t>(n - done, kTransferSize);
    std::memcpy(buffer.data(), pText + done, chunk);
    ULONG chars = textLength(mle);
    WinSendMsg(mle, MLM_IMPORT, &ipt, MPFROMLONG(static_cast<ULONG>(chunk)));
    done += chunk;
    // A chunk that left the text as it was was refused (a one-byte chunk
    // that only ends a CR LF pair is the last one anyway).
    if (chunk > 0 && textLength(mle) == chars) break;
  } while (done < n);
  ULONG after = formatLength(mle);
  return after > before ? after - before : 0;
}

ULONG MLEGetItemTextS(HWND hwndDlg, ULONG ulID, LONG lIptPosition, LONG lBoundary,
                      std::unique_ptr<char[]>* ppText) {
  ppText->reset();
  HWND mle = WinWindowFromID(hwndDlg, ulID);
  ULONG n =
      LONGFROMMR(WinSendMsg(mle, MLM_QUERYFORMATTEXTLENGTH, MPFROMLONG(static_cast<ULONG>(lIptPosition)),
                            MPFROMLONG(static_cast<ULONG>(lBoundary))));
  if (n == 0) return 0;
  std::unique_ptr<char[]> text(new (std::nothrow) char[n + 1]());
  if (!text) return 0;
  TransferBuffer buffer(mle);
  if (!buffer) return 0;
  IPT ipt = lIptPosition;
  ULONG done = 0;
  do {
    ULONG count = std::min(n - done, kTransferSize);
    ULONG copied = LONGFROMMR(WinSendMsg(mle, MLM_EXPORT, &ipt, &count));
    if (copied == 0) break;
    copied = std::min(copied, n - done);
    std::memcpy(text.get() + done, buffer.data(), copied);
    done += copied;
  } while (done < n);
  text[n] = '\0';
  *ppText = std::move(text);
  return n;
}

ULONG MLEGetT(HWND hwndDlg, ULONG ulID, LONG lIptPosition, LONG lBoundary, std::unique_ptr<char[]>* ppText) {
  return MLEGetItemTextS(hwndDlg, ulID, lIptPosition, lBoundary, ppText);
}
