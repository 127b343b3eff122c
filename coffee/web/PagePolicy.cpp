#include "PagePolicy.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace morva::page_policy
{
namespace
{
std::string lowerCased (std::string_view text)
{
    std::string lower (text);
    std::transform (lower.begin(), lower.end(), lower.begin(), [] (unsigned char c) { return (char) std::tolower (c); });
    return lower;
}

/** Where the first tag named `name` ends (just past its ">"), or npos. "<head" must be followed
    by ">" or a blank, so "<header>" is not taken for it. */
std::size_t endOfTag (const std::string& lower, std::string_view name)
{
    // Built by appending: GCC 12 at -O3 reports a false -Wrestrict overlap in "<" + std::string.
    std::string open (1, '<');
    open.append (name);
    for (auto at = lower.find (open); at != std::string::npos; at = lower.find (open, at + 1))
    {
        const auto next = at + open.size();
        if (next < lower.size() && (lower[next] == '>' || std::isspace ((unsigned char) lower[next])))
        {
            const auto close = lower.find ('>', next);
            return close == std::string::npos ? std::string::npos : close + 1;
        }
    }
    return std::string::npos;
}
} // namespace

std::vector<std::byte> withContentSecurityPolicy (const std::vector<std::byte>& html)
{
    const std::string text (reinterpret_cast<const char*> (html.data()), html.size());
    const auto lower = lowerCased (text);

    auto at = endOfTag (lower, "head");
    if (at == std::string::npos)
        at = endOfTag (lower, "!doctype");
    if (at == std::string::npos)
        at = 0;

    const std::string meta = std::string ("<meta http-equiv=\"Content-Security-Policy\" content=\"") + contentSecurityPolicy + "\">";
    const auto result = text.substr (0, at) + meta + text.substr (at);
    std::vector<std::byte> bytes (result.size());
    std::memcpy (bytes.data(), result.data(), result.size());
    return bytes;
}

bool isArchiveAddress (const juce::String& url)
{
    return url.startsWith (juce::WebBrowserComponent::getResourceProviderRoot()) || url == "about:blank";
}
} // namespace morva::page_policy
