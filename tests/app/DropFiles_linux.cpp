#include "tests/app/DropFiles.h"
#include "win32/linux/Win32LinuxTesting.h"

namespace test_support {

HDROP CreateDrop(const std::vector<std::string>& names) { return VelmoraCreateDrop(names); }

void SendDrop(vcl::TForm& form, HDROP drop) {
  vcl::TMessage message;
  message.Msg = WM_DROPFILES;
  message.WParam = reinterpret_cast<WPARAM>(drop);
  // The lambda borrows the local message, so it must run before SendDrop returns.
  vcl::CallHandled(&form, [&] { form.DispatchMessageHandler(message); });
}

std::size_t LiveDropCount() { return VelmoraLiveDropCount(); }

}  // namespace test_support
