// Text made safe for the HTML pages of a save.
#pragma once

#include <string>
#include <string_view>

namespace pelorin {

// & < > " ' become &amp; &lt; &gt; &quot; &#39;. A character a page may not hold becomes
// U+FFFD: a control other than tab, line feed, form feed and carriage return (NUL, U+0001,
// U+007F..U+009F...), a noncharacter (U+FDD0..U+FDEF, U+FFFE, U+FFFF, U+1FFFE...), and each
// run of bytes that is not UTF-8 (as utf8_com_substituicao). Every other character is kept,
// line breaks and letters of any script included.
std::string escapar_html(std::string_view texto);
void acrescentar_html(std::string& destino, std::string_view texto);

// A relative path as the value of an href or src: "\" becomes "/", then every byte other than
// A-Z a-z 0-9 - . / _ ~ becomes "%" and two upper-case hex digits ("foto 1.jpg" gives
// "foto%201.jpg").
std::string caminho_para_link(std::string_view caminho);

}  // namespace pelorin
