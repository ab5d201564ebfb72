#pragma once

// Finds where a point of the player model lands in a grabbed frame of the preview, by the
// preview's own projection and camera.

#include <QImage>
#include <QMatrix4x4>
#include <QPoint>
#include <QVector3D>

#include "ui/skins/SkinOpenGLWindow.h"

namespace PreviewFixture {

inline QPoint project(const QVector3D &point, const QSize &frame, float distance = 48, float horizontal = 90, float vertical = 0)
{
    QMatrix4x4 view;
    view.lookAt(SkinOpenGLWindow::eyePosition(distance, horizontal, vertical), {0, -8, 0}, {0, 1, 0});
    const QVector4D clip = SkinOpenGLWindow::projectionFor(frame.width(), frame.height()) * view * QVector4D(point, 1);
    const float x = clip.x() / clip.w();
    const float y = clip.y() / clip.w();
    return {int((x + 1) / 2 * frame.width()), int((1 - y) / 2 * frame.height())};
}

inline QRgb at(const QImage &frame, const QVector3D &point, float horizontal = 90)
{
    return frame.pixel(project(point, frame.size(), 48, horizontal)) | 0xff000000u;
}

// How many pixels of the frame have the colour.
inline int count(const QImage &frame, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if ((frame.pixel(x, y) | 0xff000000u) == (colour | 0xff000000u))
                ++n;
    return n;
}

}  // namespace PreviewFixture
