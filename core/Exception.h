#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// Base of every exception the program throws itself. The message is logged when the object
// is made, so a failure leaves a trace even when a caller swallows it.
class Exception : public std::exception {
public:
    explicit Exception(const QString &message);
    Exception(const Exception &other) = default;
    Exception &operator=(const Exception &other) = default;
    ~Exception() noexcept override = default;

    const char *what() const noexcept override;
    // The message as text, for callers that show it to the player.
    QString cause() const;

private:
    QByteArray m_message;
};
