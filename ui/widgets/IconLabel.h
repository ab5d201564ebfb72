#pragma once

#include <QIcon>
#include <QSize>
#include <QWidget>

// Paints one icon, centred in the largest square that fits.
class IconLabel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IconLabel)

public:
    IconLabel(QWidget *parent, QIcon icon, QSize size);
    ~IconLabel() override;

    QSize sizeHint() const override { return m_size; }
    void setIcon(QIcon icon);
    // The square the icon is painted into, for a contents rectangle.
    static QRect iconSquare(const QRect &contents);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize m_size;
    QIcon m_icon;
};
