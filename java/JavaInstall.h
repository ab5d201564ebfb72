#pragma once

#include "versions/BaseVersion.h"
#include "java/JavaVersion.h"

#include <QString>

#include <memory>

// One Java runtime found on this machine. Built once by the detection and only read after.
struct JavaInstall : public BaseVersion {
    using Ptr = std::shared_ptr<JavaInstall>;

    JavaInstall() = default;
    JavaInstall(QString path, JavaVersion version, QString architecture, bool is64Bit = false)
        : version(std::move(version)), architecture(std::move(architecture)), path(std::move(path)), is64Bit(is64Bit)
    {}
    ~JavaInstall() override = default;

    QString descriptor() const override { return version.toString(); }
    QString name() const override { return version.toString(); }
    QString typeString() const override { return architecture; }

    // Against another kind of version these fall back to comparing the names.
    bool operator<(BaseVersion &rhs) override;
    bool operator>(BaseVersion &rhs) override;

    bool operator<(const JavaInstall &rhs) const;
    bool operator==(const JavaInstall &rhs) const;
    bool operator>(const JavaInstall &rhs) const;

    JavaVersion version;
    QString architecture;
    QString path;
    bool is64Bit = false;
};
