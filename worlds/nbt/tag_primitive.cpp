/*
 * Streams a number tag as its bare value, and turns a failed read into an input_error that names
 * the tag type.
 */
#include "tag_primitive.h"

#include "io/stream_reader.h"
#include "io/stream_writer.h"

#include <sstream>

namespace nbt {

template <class T>
void tag_primitive<T>::read_payload(io::stream_reader &reader)
{
    reader.read_num(m_value);
    if (!reader.get_istr()) {
        std::ostringstream message;
        message << "Error reading tag_" << type;
        throw io::input_error(message.str());
    }
}

template <class T>
void tag_primitive<T>::write_payload(io::stream_writer &writer) const
{
    writer.write_num(m_value);
}

// The payload methods are defined only here, so each number type needs its instantiation.
template class tag_primitive<signed char>;
template class tag_primitive<short>;
template class tag_primitive<int>;
template class tag_primitive<long long>;
template class tag_primitive<float>;
template class tag_primitive<double>;

}  // namespace nbt
