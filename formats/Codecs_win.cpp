// The formats over the Windows imaging component (WIC), which ships with every Windows since
// XP SP3 and Wine: one decoder per container format, chosen by the file's kind (never sniffed,
// so a file is read as what its extension says, as on Linux). Pixels are copied in the frame's
// own format when it has 16-bit samples (reduced here to their high byte) and through WIC's
// converter to 32-bit blue, green, red, unused otherwise.
#include <cstdio>

#include "win32/Win32.h"
// wincodec.h after windows.h, which it builds on.
#include <wincodec.h>

#include "formats/Codecs.h"
#include "formats/FormatMessages.h"
#include "vcl/graphics/GraphicMessages.h"

namespace velmora::formats {
namespace {

// One reference of a COM interface, released when it goes.
template <class T>
class Com {
 public:
  Com() = default;
  ~Com() { Reset(); }
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  T* operator->() const { return pointer_; }
  T* Get() const { return pointer_; }
  T** Out() {
    Reset();
    return &pointer_;
  }
  void Reset() {
    if (pointer_ != nullptr) pointer_->Release();
    pointer_ = nullptr;
  }

 private:
  T* pointer_ = nullptr;
};

// The thread's COM initialisation and the imaging factory, for the life of the runtime. A
// runtime only opens them; the first image read or written starts them, so that a run on
// bitmaps alone never loads COM and the imaging component.
enum class Imaging { kClosed, kOpen, kStarted };
Imaging gImaging = Imaging::kClosed;
bool gComInitialised = false;
IWICImagingFactory* gFactory = nullptr;
HRESULT gFactoryResult = E_FAIL;

void StartImaging() {
  gImaging = Imaging::kStarted;
  const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  gComInitialised = SUCCEEDED(init);  // S_FALSE too: each success is balanced by an uninit
  gFactoryResult = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IWICImagingFactory, reinterpret_cast<void**>(&gFactory));
}

std::string Hex(HRESULT result) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(result));
  return text;
}

void Check(HRESULT result, ImageKind kind) {
  if (FAILED(result)) RaiseInvalid(kind, vcl::Format(msg::kDecoderError, {Hex(result)}));
}

IWICImagingFactory& Factory(ImageKind kind) {
  if (gImaging == Imaging::kOpen) StartImaging();
  Check(gFactoryResult, kind);
  return *gFactory;
}

const GUID& Container(ImageKind kind) {
  switch (kind) {
    case ImageKind::kPng:
      return GUID_ContainerFormatPng;
    case ImageKind::kJpeg:
      return GUID_ContainerFormatJpeg;
    case ImageKind::kTiff:
      return GUID_ContainerFormatTiff;
    case ImageKind::kGif:
      break;
  }
  return GUID_ContainerFormatGif;
}

// How the pixels of a format are taken: bytes or 16-bit samples per pixel, and where red,
// green and blue are.
struct SourceFormat {
  const GUID* Format;
  UINT Samples;
  bool Wide;  // 16-bit samples, reduced to their high byte
  int Red, Green, Blue;
};
constexpr SourceFormat kWideFormats[] = {
    {&GUID_WICPixelFormat16bppGray, 1, true, 0, 0, 0},
    {&GUID_WICPixelFormat48bppRGB, 3, true, 0, 1, 2},
    {&GUID_WICPixelFormat48bppBGR, 3, true, 2, 1, 0},
    {&GUID_WICPixelFormat64bppRGBA, 4, true, 0, 1, 2},
    {&GUID_WICPixelFormat64bppBGRA, 4, true, 2, 1, 0},
    {&GUID_WICPixelFormat64bppPRGBA, 4, true, 0, 1, 2},
    {&GUID_WICPixelFormat64bppPBGRA, 4, true, 2, 1, 0},
};
// What every other format is converted to: the converter reaches it from every format it
// knows, and it keeps the colour samples as stored (premultiplied ones too).
constexpr SourceFormat kConverted = {&GUID_WICPixelFormat32bppBGR, 4, false, 2, 1, 0};

const SourceFormat* WideFormatOf(const GUID& format) {
  for (const SourceFormat& wide : kWideFormats)
    if (IsEqualGUID(*wide.Format, format)) return &wide;
  return nullptr;
}

template <class Sample>
void StoreRow(const Sample* in, const SourceFormat& source, UINT width, std::uint8_t* out) {
  for (UINT x = 0; x < width; ++x, in += source.Samples, out += 3) {
    if constexpr (sizeof(Sample) == 2) {
      out[0] = HighByte(in[source.Blue]);
      out[1] = HighByte(in[source.Green]);
      out[2] = HighByte(in[source.Red]);
    } else {
      out[0] = in[source.Blue];
      out[1] = in[source.Green];
      out[2] = in[source.Red];
    }
  }
}

// The pixels of `frame` (in `source`'s format), a band of rows at a time.
void CopyPixels(IWICBitmapSource& frame, const SourceFormat& source, UINT width, UINT height,
                vcl::TBitmap& bitmap, ImageKind kind) {
  const UINT bytes = source.Wide ? 2 : 1;
  const UINT stride = width * source.Samples * bytes;
  const UINT band = std::max<UINT>(1, (1u << 22) / std::max<UINT>(stride, 1));
  std::vector<std::uint16_t> buffer((std::size_t(stride) * std::min(band, height) + 1) / 2);
  auto* data = reinterpret_cast<BYTE*>(buffer.data());
  for (UINT top = 0; top < height; top += band) {
    const UINT rows = std::min(band, height - top);
    const WICRect rect{0, static_cast<INT>(top), static_cast<INT>(width), static_cast<INT>(rows)};
    Check(frame.CopyPixels(&rect, stride, stride * rows, data), kind);
    for (UINT r = 0; r < rows; ++r) {
      std::uint8_t* out = bitmap.ScanLine(static_cast<int>(top + r));
      if (source.Wide) {
        StoreRow(buffer.data() + std::size_t(r) * (stride / 2), source, width, out);
      } else {
        StoreRow(data + std::size_t(r) * stride, source, width, out);
      }
    }
  }
}

}  // namespace

CodecRuntime::CodecRuntime() { gImaging = Imaging::kOpen; }

CodecRuntime::~CodecRuntime() {
  if (gFactory != nullptr) gFactory->Release();
  gFactory = nullptr;
  gFactoryResult = E_FAIL;
  if (gComInitialised) CoUninitialize();
  gComInitialised = false;
  gImaging = Imaging::kClosed;
}

void DecodeImage(ImageKind kind, const std::uint8_t* data, std::size_t size, vcl::TBitmap& bitmap) {
  if (size == 0) RaiseInvalid(kind, vcl::msg::kTruncated);
  IWICImagingFactory& factory = Factory(kind);
  Com<IWICStream> stream;
  Check(factory.CreateStream(stream.Out()), kind);
  Check(stream->InitializeFromMemory(const_cast<BYTE*>(data), static_cast<DWORD>(size)), kind);
  Com<IWICBitmapDecoder> decoder;
  Check(factory.CreateDecoder(Container(kind), nullptr, decoder.Out()), kind);
  Check(decoder->Initialize(stream.Get(), WICDecodeMetadataCacheOnDemand), kind);
  Com<IWICBitmapFrameDecode> frame;
  Check(decoder->GetFrame(0, frame.Out()), kind);
  UINT width = 0, height = 0;
  Check(frame->GetSize(&width, &height), kind);
  PrepareBitmap(bitmap, kind, width, height);
  if (width == 0 || height == 0) return;
  WICPixelFormatGUID format{};
  Check(frame->GetPixelFormat(&format), kind);
  if (const SourceFormat* wide = WideFormatOf(format))
    return CopyPixels(*frame.Get(), *wide, width, height, bitmap, kind);
  Com<IWICBitmapSource> converted;
  Check(WICConvertBitmapSource(*kConverted.Format, frame.Get(), converted.Out()), kind);
  CopyPixels(*converted.Get(), kConverted, width, height, bitmap, kind);
}

std::vector<std::uint8_t> EncodeGrey(ImageKind kind, int width, int height,
                                     const std::vector<std::uint8_t>& greys) {
  IWICImagingFactory& factory = Factory(kind);
  Com<IStream> memory;
  Check(CreateStreamOnHGlobal(nullptr, TRUE, memory.Out()), kind);
  Com<IWICBitmapEncoder> encoder;
  Check(factory.CreateEncoder(Container(kind), nullptr, encoder.Out()), kind);
  Check(encoder->Initialize(memory.Get(), WICBitmapEncoderNoCache), kind);
  Com<IWICBitmapFrameEncode> frame;
  Com<IPropertyBag2> options;
  Check(encoder->CreateNewFrame(frame.Out(), options.Out()), kind);
  if (kind == ImageKind::kTiff) {
    PROPBAG2 option{};
    option.pstrName = const_cast<LPOLESTR>(L"TiffCompressionMethod");
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_UI1;
    value.bVal = WICTiffCompressionNone;
    Check(options->Write(1, &option, &value), kind);
  }
  Check(frame->Initialize(options.Get()), kind);
  Check(frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height)), kind);
  WICPixelFormatGUID format = GUID_WICPixelFormat8bppGray;
  Check(frame->SetPixelFormat(&format), kind);
  if (!IsEqualGUID(format, GUID_WICPixelFormat8bppGray))
    Check(WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT, kind);
  Check(frame->WritePixels(static_cast<UINT>(height), static_cast<UINT>(width),
                           static_cast<UINT>(greys.size()), const_cast<BYTE*>(greys.data())),
        kind);
  Check(frame->Commit(), kind);
  Check(encoder->Commit(), kind);
  STATSTG stat{};
  Check(memory->Stat(&stat, STATFLAG_NONAME), kind);
  std::vector<std::uint8_t> file(static_cast<std::size_t>(stat.cbSize.QuadPart));
  const LARGE_INTEGER start{};
  Check(memory->Seek(start, STREAM_SEEK_SET, nullptr), kind);
  ULONG read = 0;
  Check(memory->Read(file.data(), static_cast<ULONG>(file.size()), &read), kind);
  file.resize(read);
  return file;
}

}  // namespace velmora::formats
