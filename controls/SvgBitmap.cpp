// SvgBitmap.cpp - rendering SVG files with librsvg onto transparent cairo surfaces.
#include "controls/SvgBitmap.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <wx/image.h>

#include <memory>
#include <vector>

namespace {

// Turns SVG files into bitmaps: librsvg parses the file, cairo draws it onto an ARGB surface, and
// the pixels are copied into an image with separate alpha. The single-bitmap loaders parse on each
// call, while a bundle keeps the parsed handle and the sizes it has drawn. Failures come back as
// invalid bitmaps or empty bundles rather than errors. The release functors let unique_ptr free
// the C objects on every return path. Numbered resources need the folder to be set first.
struct SvgHandleRelease {
    void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
struct SvgSurfaceRelease {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct SvgContextRelease {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

std::string& SvgResourceFolder() {
    static std::string folder;
    return folder;
}

// Cairo's premultiplied native-endian ARGB pixels as an RGB image with its alpha.
wxImage SvgSurfaceToImage(cairo_surface_t* surface, int width, int height) {
    // Cairo may still hold pending drawing; it must be flushed before the pixels are read
    // directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // A row may be longer than width * 4 bytes, so rows are found by the stride.
    const int stride = cairo_image_surface_get_stride(surface);
    // The pixels are left uncleared because the loop below writes every one of them.
    wxImage image(width, height, false);
    image.InitAlpha();
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            const unsigned a = p >> 24;
            const size_t at = size_t(y) * width + x;
            alpha[at] = static_cast<unsigned char>(a);
            for (int c = 0; c < 3; ++c) {
                const unsigned v = (p >> (16 - 8 * c)) & 0xFF;
                // Undoes the premultiplication, rounding to nearest: alpha 128 with a stored 64
                // gives (64 * 255 + 64) / 128 = 128. Alpha 0 gives black and avoids a division by
                // zero.
                rgb[at * 3 + c] = static_cast<unsigned char>(a ? (v * 255 + a / 2) / a : 0);
            }
        }
    }
    return image;
}

using SvgHandle = std::unique_ptr<RsvgHandle, SvgHandleRelease>;

// Null when the file cannot be read or parsed; the error's details are dropped.
SvgHandle ParseSvgFile(const std::string& path) {
    GError* error = nullptr;
    SvgHandle handle(rsvg_handle_new_from_file(path.c_str(), &error));
    if (error) g_error_free(error);
    return handle;
}

wxBitmap RenderSvg(RsvgHandle* handle, int width, int height) {
    if (width <= 0 || height <= 0) return {};
    GError* error = nullptr;
    std::unique_ptr<cairo_surface_t, SvgSurfaceRelease> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    // Cairo reports a failed creation through the surface's status, not through a null pointer.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return {};
    std::unique_ptr<cairo_t, SvgContextRelease> cr(cairo_create(surface.get()));
    const RsvgRectangle viewport{0, 0, double(width), double(height)};
    if (!rsvg_handle_render_document(handle, cr.get(), &viewport, &error)) {
        if (error) g_error_free(error);
        return {};
    }
    return wxBitmap(SvgSurfaceToImage(surface.get(), width, height));
}

// A drawing parsed once and rendered at each size the toolkit asks for when it first asks: parsing is
// most of the cost, and most screens never ask for more than one size.
class SvgFileBundleImpl : public wxBitmapBundleImpl {
  public:
    // Takes over the parsed handle and starts the cache with the bitmap already drawn at the
    // default size.
    SvgFileBundleImpl(SvgHandle handle, const wxSize& size, const wxBitmap& first)
        : handle_(std::move(handle)), size_(size), drawn_{first} {}

    wxSize GetDefaultSize() const override { return size_; }
    // A default of 16 x 16 at scale 1.5 asks for 24 x 24.
    wxSize GetPreferredBitmapSizeAtScale(double scale) const override { return size_ * scale; }
    wxBitmap GetBitmap(const wxSize& size) override {
        for (const wxBitmap& bitmap : drawn_)
            if (bitmap.GetSize() == size) return bitmap;
        wxBitmap bitmap = RenderSvg(handle_.get(), size.x, size.y);
        // A failed rendering is not kept, so the same size is tried again at the next request.
        if (bitmap.IsOk()) drawn_.push_back(bitmap);
        return bitmap;
    }

  private:
    SvgHandle handle_;
    const wxSize size_;
    std::vector<wxBitmap> drawn_;
};

}  // namespace

wxBitmap LoadSvgFileBitmap(const std::string& path, int width, int height) {
    if (width <= 0 || height <= 0) return {};
    const SvgHandle handle = ParseSvgFile(path);
    return handle ? RenderSvg(handle.get(), width, height) : wxBitmap();
}

void SetSvgResourceFolder(const std::string& folder) {
    SvgResourceFolder() = folder;
}

wxBitmap LoadSvgResourceBitmap(int id, int width, int height) {
    const std::string& folder = SvgResourceFolder();
    if (folder.empty()) return {};
    return LoadSvgFileBitmap(folder + "/svg/" + std::to_string(id) + ".svg", width, height);
}

wxBitmapBundle SvgFileBundle(const std::string& path, const wxSize& size) {
    SvgHandle handle = ParseSvgFile(path);
    if (!handle) return {};
    // The default size is drawn at once, so that a drawing that cannot be rendered gives no bundle.
    const wxBitmap first = RenderSvg(handle.get(), size.x, size.y);
    if (!first.IsOk()) return {};
    // The bundle takes ownership of the implementation object, which in turn owns the handle.
    return wxBitmapBundle::FromImpl(new SvgFileBundleImpl(std::move(handle), size, first));
}
