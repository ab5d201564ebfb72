#pragma once

#include <QObject>
#include <QPixmap>
#include <QPointer>

class QMovie;
class QPainter;
class QRect;

// Draws the background cat into the lower right corner of a view, behind its items, as the
// settings "CatFit" and "CatOpacity" say at the moment of each paint.
class CatPainter final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CatPainter)

public:
    CatPainter(const QString &path, QObject *parent);

    void paint(QPainter *painter, const QRect &viewport);

signals:
    // A new frame of an animated cat is ready; never emitted for a still picture.
    void updateFrame();

private:
    QPointer<QMovie> m_animation;
    QPixmap m_stillImage;
};
