#include "tools/data/recipes/Recipes.h"

const std::vector<DataGroup>& DataGroups() {
    static const std::vector<DataGroup> groups = {
        {"tools", BuildToolsGroup},
        {"framework", BuildFrameworkGroup},
        {"shell", BuildShellGroup},
        {"sentence", BuildSentenceGroup},
    };
    return groups;
}
