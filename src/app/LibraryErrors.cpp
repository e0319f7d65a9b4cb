// Part of the program only (not of pavex_core, which the tests link with their own library users).
//
// The C++ library reports misuse (an index out of range, a length over the maximum, a failed
// allocation) through the functions below. Its own versions build the exception's text in a
// reference-counted string type kept for compatibility, which links a second copy of the whole string
// class and its exception types into the program: some 50 KB of a budget of 300. These raise the same
// errors, with the library's fixed text, as exceptions that ProcessEntry's handlers describe and log.
#include <bits/functexcept.h>

#include <exception>
#include <new>
#include <typeinfo>

namespace
{
class LibraryError final : public std::exception
{
  public:
    explicit LibraryError(const char* text) noexcept : m_text(text != nullptr ? text : "C++ library error") {}
    const char* what() const noexcept override { return m_text; }

  private:
    const char* m_text;
};
} // namespace

namespace std
{
void __throw_bad_exception()
{
    throw bad_exception();
}
void __throw_bad_alloc()
{
    throw bad_alloc();
}
void __throw_bad_array_new_length()
{
    throw bad_array_new_length();
}
void __throw_bad_cast()
{
    throw bad_cast();
}
void __throw_bad_typeid()
{
    throw bad_typeid();
}
void __throw_logic_error(const char* text)
{
    throw LibraryError(text);
}
void __throw_domain_error(const char* text)
{
    throw LibraryError(text);
}
void __throw_invalid_argument(const char* text)
{
    throw LibraryError(text);
}
void __throw_length_error(const char* text)
{
    throw LibraryError(text);
}
void __throw_out_of_range(const char* text)
{
    throw LibraryError(text);
}
// The format's arguments (an index and a size) are left out of the text.
void __throw_out_of_range_fmt(const char* format, ...)
{
    throw LibraryError(format);
}
void __throw_runtime_error(const char* text)
{
    throw LibraryError(text);
}
void __throw_range_error(const char* text)
{
    throw LibraryError(text);
}
void __throw_overflow_error(const char* text)
{
    throw LibraryError(text);
}
void __throw_underflow_error(const char* text)
{
    throw LibraryError(text);
}
} // namespace std
