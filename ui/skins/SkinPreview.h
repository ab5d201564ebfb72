#pragma once

class QColor;
class QImage;
class QWindow;
class SkinModel;
class SkinProvider;

// The skins dialog's turning 3D preview, as the dialog uses it. The preview draws with OpenGL,
// which nothing else of the program needs: it lives in a library of its own (libskinpreview,
// ui/skins/SkinOpenGLWindow), loaded when the first preview is made, so that OpenGL is not
// loaded and bound with the program before its first window.
class SkinPreview {
public:
    virtual ~SkinPreview() = default;

    // The preview's window, for a window container to take over.
    virtual QWindow *window() = 0;
    virtual void updateScene(SkinModel *skin) = 0;
    // A null image hides the cape and the elytra.
    virtual void updateCape(const QImage &cape) = 0;
    virtual void setElytraVisible(bool visible) = 0;

    // A new preview over `provider`, which must outlive it, in front of a chessboard drawn from
    // `color`. Null when OpenGL is switched off by the environment, no GL context can be made,
    // or the preview's library cannot be loaded (the log names it).
    static SkinPreview *create(SkinProvider *provider, const QColor &color);
};
