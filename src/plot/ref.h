// One small owner for the reference-counted toolkit objects the code creates
// itself (GObjects such as pixbufs and Pango layouts, cairo contexts and
// surfaces). Widgets owned by a container are never wrapped.
#pragma once

#include <cairo.h>
#include <glib-object.h>

#include <utility>

template <typename T, void (*Release)(T*)>
class Ref {
public:
    Ref() = default;
    explicit Ref(T* p) : p_(p) {}
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) reset(std::exchange(o.p_, nullptr));
        return *this;
    }
    ~Ref() { reset(); }

    T* get() const { return p_; }
    operator T*() const { return p_; }  // NOLINT: passes straight into C calls
    explicit operator bool() const { return p_ != nullptr; }
    T* release() { return std::exchange(p_, nullptr); }
    void reset(T* p = nullptr) {
        if (p_) Release(p_);
        p_ = p;
    }

private:
    T* p_ = nullptr;
};

template <typename T>
inline void unref_gobject(T* p) { g_object_unref(p); }

// A GObject subclass owned by one reference (GdkPixbuf, PangoLayout, ...).
template <typename T>
using GRef = Ref<T, unref_gobject<T>>;
using CairoRef = Ref<cairo_t, cairo_destroy>;
using SurfaceRef = Ref<cairo_surface_t, cairo_surface_destroy>;
