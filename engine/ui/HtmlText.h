#pragma once

#include <string>
#include <vector>

namespace engine {

// The readable text of an HTML page, one string per paragraph: tags dropped (with the content of
// head, script and style), block elements ending paragraphs, <br> a line feed inside one, runs of
// white space made one space, and the common character entities decoded.
std::vector<std::string> htmlToParagraphs(const std::string& html);

// Decodes the entities of a run of text (&amp; &lt; &#20013; &#x4E2D; ...); unknown ones stay as
// they are.
std::string decodeHtmlEntities(const std::string& text);

}  // namespace engine
