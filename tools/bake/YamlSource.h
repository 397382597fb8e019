#pragma once
// Reading YAML content sources into content values, with positions.
#include <string>
#include <vector>

#include "platform/content/Content.h"
#include "platform/reflect/Value.h"

namespace bake {

// Parses one YAML file. Syntax errors and duplicate keys (which YAML
// readers accept silently) are appended to `errors`; what could be read is
// returned.
platform::Value LoadYamlFile(const std::string& path, const std::string& shownPath,
                             std::vector<platform::ContentError>& errors);
platform::Value LoadYamlText(const std::string& text, const std::string& shownPath,
                             std::vector<platform::ContentError>& errors);

}  // namespace bake
