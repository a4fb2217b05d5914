#include <shlobj.h>

#include <algorithm>
#include <cstring>

#include "tests/app/DropFiles.h"
#include "vcl/rtl/TextConv.h"

namespace test_support {

namespace {

// DragFinish frees the block, after which its handle is invalid; each handle is dropped from
// the list as soon as it is seen released, before a later block could take its value.
std::vector<HDROP>& Created() {
  static std::vector<HDROP> drops;
  return drops;
}

}  // namespace

HDROP CreateDrop(const std::vector<std::string>& names) {
  std::wstring list;
  for (const std::string& name : names) {
    list += vcl::Utf8ToWide(name);
    list += L'\0';
  }
  list += L'\0';
  const std::size_t listBytes = list.size() * sizeof(wchar_t);
  // Movable and shared, as the shell allocates it.
  const HGLOBAL block = GlobalAlloc(GHND | GMEM_SHARE, sizeof(DROPFILES) + listBytes);
  auto* header = static_cast<DROPFILES*>(GlobalLock(block));
  header->pFiles = sizeof(DROPFILES);
  header->pt = {10, 10};
  header->fNC = FALSE;
  header->fWide = TRUE;
  std::memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), list.data(), listBytes);
  GlobalUnlock(block);
  const auto drop = static_cast<HDROP>(block);
  Created().push_back(drop);
  return drop;
}

void SendDrop(vcl::TForm& form, HDROP drop) {
  SendMessageW(form.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
}

std::size_t LiveDropCount() {
  std::vector<HDROP>& drops = Created();
  drops.erase(std::remove_if(drops.begin(), drops.end(),
                             [](HDROP drop) { return GlobalFlags(drop) == GMEM_INVALID_HANDLE; }),
              drops.end());
  return drops.size();
}

}  // namespace test_support
