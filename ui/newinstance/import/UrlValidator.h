#pragma once

#include <QValidator>

// Accepts an absolute URL or the name of something that exists on this machine; any other
// text is intermediate, never invalid, so that anything can be typed on the way there.
class UrlValidator final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};
