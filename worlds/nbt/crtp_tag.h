#pragma once

#include "const_nbt_visitor.h"
#include "nbt_visitor.h"
#include "tag.h"

#include <memory>
#include <utility>

namespace nbt {
namespace detail {

// Implements the generic operations of every tag class from its static `type`, its copy and
// move constructors, its move assignment and its equality operator, so that each class only
// supplies the reading and writing of its payload.
template <class Sub>
class crtp_tag : public tag {
public:
    ~crtp_tag() noexcept override = 0;

    tag_type get_type() const noexcept final { return Sub::type; }

    using tag::clone;
    std::unique_ptr<tag> clone() const & final { return std::make_unique<Sub>(sub_this()); }
    std::unique_ptr<tag> move_clone() && final { return std::make_unique<Sub>(std::move(sub_this())); }

    tag &assign(tag &&rhs) final { return sub_this() = dynamic_cast<Sub &&>(rhs); }

    void accept(nbt_visitor &visitor) final { visitor.visit(sub_this()); }
    void accept(const_nbt_visitor &visitor) const final { visitor.visit(sub_this()); }

protected:
    crtp_tag() = default;
    crtp_tag(const crtp_tag &) = default;
    crtp_tag(crtp_tag &&) noexcept = default;
    crtp_tag &operator=(const crtp_tag &) = default;
    crtp_tag &operator=(crtp_tag &&) noexcept = default;

private:
    bool equals(const tag &rhs) const final { return sub_this() == static_cast<const Sub &>(rhs); }

    Sub &sub_this() { return static_cast<Sub &>(*this); }
    const Sub &sub_this() const { return static_cast<const Sub &>(*this); }
};

template <class Sub>
crtp_tag<Sub>::~crtp_tag() noexcept = default;

}  // namespace detail
}  // namespace nbt
