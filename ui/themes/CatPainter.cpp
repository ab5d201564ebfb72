/*
 * Loads the cat once, as an animation or a still picture, and scales the current frame anew on
 * each paint.
 */
#include "CatPainter.h"

#include <QMovie>
#include <QPainter>

#include "core/ApplicationServices.h"
#include "core/GlobalSettingKeys.h"
#include "core/SettingsObject.h"

namespace {

// The stored value of a global key; its default without an application.
template <TypedSettingKey Key>
QVariant setting(const Key &key)
{
    // Settings may be missing, so painting then works with the defaults.
    const auto *application = ApplicationServices::instance();
    if (!application || !application->settings())
        return key.defaultValue();
    return application->settings()->variant(key);
}

}  // namespace

CatPainter::CatPainter(const QString &path, QObject *parent) : QObject(parent)
{
    auto *movie = new QMovie(path, QByteArray(), this);
    // A file QMovie cannot play is loaded as a still picture instead.
    if (movie->isValid()) {
        m_animation = movie;
        connect(movie, &QMovie::frameChanged, this, &CatPainter::updateFrame);
        movie->start();
    } else {
        delete movie;
        m_stillImage = QPixmap(path);
    }
}

void CatPainter::paint(QPainter *painter, const QRect &viewport)
{
    QPixmap frame = m_stillImage;
    if (m_animation && m_animation->isValid())
        frame = m_animation->currentPixmap();
    // An empty or unreadable path ends here and draws nothing.
    if (frame.isNull())
        return;

    const QString fit = setting(GlobalSettingKeys::CatFit).toString();
    const double opacity = setting(GlobalSettingKeys::CatOpacity).toDouble();
    // The setting is a percentage: 50 becomes 0.5.
    painter->setOpacity(opacity / 100.0);

    // For a 100 x 200 frame in a 400 x 300 view, "fit" keeps 100 x 200 because it never enlarges,
    // "fill" gives 150 x 300, and other values stretch to 400 x 300.
    QSize target = viewport.size();
    Qt::AspectRatioMode mode = Qt::KeepAspectRatio;
    if (fit == QLatin1String("fit"))
        target = target.boundedTo(frame.size());
    else if (fit != QLatin1String("fill"))
        mode = Qt::IgnoreAspectRatio;
    const QPixmap scaled = frame.scaled(target, mode, Qt::SmoothTransformation);
    // QRect::right() is left + width - 1, hence the + 1.
    painter->drawPixmap(viewport.right() - scaled.width() + 1, viewport.bottom() - scaled.height() + 1, scaled);
    painter->setOpacity(1.0);
}
