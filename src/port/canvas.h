// A persistent drawing surface measured in twips, origin top left, y growing downwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace duello {

/// Colours are 0x00BBGGRR: red is the low byte.
using Colour = uint32_t;
inline constexpr Colour kBlack = 0x00000000;
inline constexpr Colour kWhite = 0x00FFFFFF;

class Canvas {
public:
    virtual ~Canvas() = default;
    virtual void Clear() = 0;
    virtual void Line(int x1, int y1, int x2, int y2, Colour colour) = 0;
    /// A segment of a curve: a line that keeps the curve's width whatever its direction (a surface
    /// may draw axis-parallel lines thinner, as axes and ticks). A line unless the surface says otherwise.
    virtual void CurveLine(int x1, int y1, int x2, int y2, Colour colour) { Line(x1, y1, x2, y2, colour); }
    /// Prints text with its top left corner at (x, y).
    virtual void Print(int x, int y, const std::string& text, Colour colour) = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    /// Width in twips the text takes when printed; 0 when the surface cannot tell.
    virtual int TextWidth(const std::string& text) const {
        (void)text;
        return 0;
    }
};

/// Records every call, for tests and for headless use.
class RecordingCanvas : public Canvas {
public:
    struct Call {
        enum Kind { kClear, kLine, kPrint } kind;
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        std::string text;
        Colour colour = 0;
    };

    RecordingCanvas(int width, int height) : width_(width), height_(height) {}

    void Clear() override { calls.push_back({Call::kClear, 0, 0, 0, 0, {}, 0}); }
    void Line(int x1, int y1, int x2, int y2, Colour colour) override {
        calls.push_back({Call::kLine, x1, y1, x2, y2, {}, colour});
    }
    void Print(int x, int y, const std::string& text, Colour colour) override {
        calls.push_back({Call::kPrint, x, y, 0, 0, text, colour});
    }
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    /// charWidth twips per byte; 0 (the default) reports no width.
    int TextWidth(const std::string& text) const override { return charWidth * static_cast<int>(text.size()); }
    void Resize(int width, int height) {
        width_ = width;
        height_ = height;
    }

    std::vector<Call> calls;
    int charWidth = 0;

private:
    int width_;
    int height_;
};

}  // namespace duello
