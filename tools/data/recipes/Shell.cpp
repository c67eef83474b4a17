// The shell's screens: the start-up logo, the title with its menu and dialogs, the
// hub with its establishing scene and mentor, and the certificate screen with its
// preview and printout.
#include "tools/data/recipes/Recipes.h"
#include "tools/data/recipes/ShellArt.h"

void BuildShellGroup(DataBuild& data) {
    BuildLogoData(data);
    BuildTitleData(data);
    BuildHubData(data);
    BuildHubSceneData(data);
    BuildCertificateData(data);
    data.AddVoices("shell");
}
