// Text made safe for the HTML pages of a save.
#pragma once

#include <string>
#include <string_view>

namespace pelorin {

// & < > " ' become &amp; &lt; &gt; &quot; &#39;; every other character is kept.
std::string escapar_html(std::string_view texto);
void acrescentar_html(std::string& destino, std::string_view texto);

// A relative path as the value of an href or src: "\" becomes "/", then every byte other than
// A-Z a-z 0-9 - . / _ ~ becomes "%" and two upper-case hex digits ("foto 1.jpg" gives
// "foto%201.jpg").
std::string caminho_para_link(std::string_view caminho);

}  // namespace pelorin
