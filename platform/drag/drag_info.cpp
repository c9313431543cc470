// Drag information blocks and their items. A block is counted: the source
// holds it from DrgAllocDraginfo, every DrgAccessDraginfo adds a holder,
// and every DrgFreeDraginfo lets one go; the last one frees it. A pointer
// the manager does not know (never allocated, or already freed) makes the
// calls fail. While DrgDrag runs it holds the block as well, so a target
// that frees once too often cannot free it in the middle of the drag.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "platform/drag/drag_internal.h"
#include "platform/win/tree_lock.h"

namespace pm::detail {

namespace {

constexpr ULONG kMaxItems = 0xFFFF;

struct DragBlock {
  DRAGINFO info{};              // what the program's PDRAGINFO points at
  std::vector<DRAGITEM> items;  // cditem items, fixed in number
  ULONG holders = 1;            // the source, and every access not yet freed
  bool ownsStrings = false;     // the items' strings go with the block
};

struct BlockTable {
  std::mutex mutex;  // a leaf lock: nothing else is taken inside
  std::map<PDRAGINFO, std::unique_ptr<DragBlock>> blocks;
};

BlockTable& blocks() {
  static BlockTable table;
  return table;
}

// The block behind a pointer, nullptr for an unknown one. Under the table's mutex.
DragBlock* findLocked(BlockTable& t, PDRAGINFO info) {
  auto it = t.blocks.find(info);
  return it == t.blocks.end() ? nullptr : it->second.get();
}

void deleteItemStrings(const std::vector<DRAGITEM>& items) {
  for (const DRAGITEM& item : items)
    for (HSTR h :
         {item.hstrType, item.hstrRMF, item.hstrContainerName, item.hstrSourceName, item.hstrTargetName})
      if (h) DrgDeleteStrHandle(h);
}

}  // namespace

void setDraginfoOwnsStrings(PDRAGINFO info) {
  BlockTable& t = blocks();
  std::lock_guard<std::mutex> lock(t.mutex);
  if (DragBlock* b = findLocked(t, info)) b->ownsStrings = true;
}

}  // namespace pm::detail

using namespace pm::detail;

PDRAGINFO DrgAllocDraginfo(ULONG cditem) {
  if (cditem == 0 || cditem > kMaxItems) {
    debugLog("DrgAllocDraginfo: %u items", cditem);
    return nullptr;
  }
  auto block = std::make_unique<DragBlock>();
  block->items.assign(cditem, DRAGITEM{});
  DRAGINFO& info = block->info;
  info.cbDraginfo = static_cast<ULONG>(sizeof(DRAGINFO) + cditem * sizeof(DRAGITEM));
  info.cbDragitem = sizeof(DRAGITEM);
  info.usOperation = DO_DEFAULT;
  info.cditem = static_cast<USHORT>(cditem);
  PDRAGINFO p = &block->info;
  BlockTable& t = blocks();
  std::lock_guard<std::mutex> lock(t.mutex);
  t.blocks[p] = std::move(block);
  return p;
}

BOOL DrgAccessDraginfo(PDRAGINFO info) {
  BlockTable& t = blocks();
  std::lock_guard<std::mutex> lock(t.mutex);
  DragBlock* b = findLocked(t, info);
  if (!b) {
    debugLog("DrgAccessDraginfo: unknown drag information %p", static_cast<void*>(info));
    return FALSE;
  }
  ++b->holders;
  return TRUE;
}

BOOL DrgFreeDraginfo(PDRAGINFO info) {
  std::unique_ptr<DragBlock> last;
  {
    BlockTable& t = blocks();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.blocks.find(info);
    if (it == t.blocks.end()) {
      debugLog("DrgFreeDraginfo: unknown drag information %p", static_cast<void*>(info));
      return FALSE;
    }
    if (--it->second->holders > 0) return TRUE;
    last = std::move(it->second);
    t.blocks.erase(it);
  }
  if (last->ownsStrings) deleteItemStrings(last->items);
  return TRUE;
}

BOOL DrgSetDragitem(PDRAGINFO info, PDRAGITEM item, ULONG cbItem, ULONG index) {
  if (!item || cbItem != sizeof(DRAGITEM)) {
    debugLog("DrgSetDragitem: bad item (size %u)", cbItem);
    return FALSE;
  }
  BlockTable& t = blocks();
  std::lock_guard<std::mutex> lock(t.mutex);
  DragBlock* b = findLocked(t, info);
  if (!b || index >= b->items.size()) {
    debugLog("DrgSetDragitem: no item %u", index);
    return FALSE;
  }
  b->items[index] = *item;
  return TRUE;
}

PDRAGITEM DrgQueryDragitemPtr(PDRAGINFO info, ULONG index) {
  BlockTable& t = blocks();
  std::lock_guard<std::mutex> lock(t.mutex);
  DragBlock* b = findLocked(t, info);
  if (!b || index >= b->items.size()) return nullptr;
  return &b->items[index];
}

ULONG DrgQueryDragitemCount(PDRAGINFO info) {
  BlockTable& t = blocks();
  std::lock_guard<std::mutex> lock(t.mutex);
  DragBlock* b = findLocked(t, info);
  return b ? static_cast<ULONG>(b->items.size()) : 0;
}

BOOL DrgQueryDragitem(PDRAGINFO info, ULONG cbBuffer, PDRAGITEM item, ULONG index) {
  if (!item || cbBuffer == 0) return FALSE;
  BlockTable& t = blocks();
  std::lock_guard<std::mutex> lock(t.mutex);
  DragBlock* b = findLocked(t, info);
  if (!b || index >= b->items.size()) return FALSE;
  std::memcpy(item, &b->items[index], std::min<size_t>(cbBuffer, sizeof(DRAGITEM)));
  return TRUE;
}

BOOL DrgVerifyTrueType(PDRAGITEM item, PCSZ type) {
  if (!item || !type) return FALSE;
  std::vector<std::string> types = parseTypeList(stringOf(item->hstrType));
  return !types.empty() && types.front() == type ? TRUE : FALSE;
}

BOOL DrgVerifyType(PDRAGITEM item, PCSZ type) {
  if (!item || !type) return FALSE;
  for (const std::string& t : parseTypeList(stringOf(item->hstrType)))
    if (t == type) return TRUE;
  return FALSE;
}

BOOL DrgVerifyRMF(PDRAGITEM item, PCSZ mechanism, PCSZ format) {
  if (!item) return FALSE;
  std::vector<RenderPair> pairs;
  if (!parseRmf(stringOf(item->hstrRMF), &pairs)) return FALSE;
  for (const RenderPair& p : pairs)
    if ((!mechanism || p.mechanism == mechanism) && (!format || p.format == format)) return TRUE;
  return FALSE;
}

MRESULT DrgSendTransferMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (!WinIsWindow(0, hwnd)) {
    debugLog("DrgSendTransferMsg: stale window %#lx", static_cast<unsigned long>(hwnd));
    return nullptr;
  }
  return WinSendMsg(hwnd, msg, mp1, mp2);
}
