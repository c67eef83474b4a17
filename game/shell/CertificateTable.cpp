/*
 * Keeps the certificate data in one constant table and finds a row by the activity's screen id, so
 * that the screen, the preview and the printout all draw on the same row.
 */
#include "game/shell/CertificateTable.h"

#include "game/framework/App.h"
#include "game/framework/PlayerDataFile.h"
#include "game/framework/Screen.h"

// The first row also serves unknown ids, so its place matters. Activities may share a string: the
// cave and the rhythm rows both have 143 as textC.
const CertificateRow kCertificateRows[kCertificateRowCount] = {
    {kScreenSentence, "AB_Certificate.act", "ABBonus1", "ABBonus2", "UI_AB_Certificate_Screen.bmc",
     "AB_Certificate.bmc", 128, 135, 145},
    {kScreenCave, "CV_Certificate.act", "CVBonus1", "CVBonus2", "UI_CV_Certificate_Screen.bmc", "CV_Certificate.bmc",
     129, 136, 143},
    {kScreenMusic, "MU_Certificate.act", "MUBonus1", "MUBonus2", "UI_MU_Certificate_Screen.bmc", "MU_Certificate.bmc",
     130, 137, 146},
    {kScreenRace, "RA_Certificate.act", "RABonus1", "RABonus2", "UI_RA_Certificate_Screen.bmc", "RA_Certificate.bmc",
     131, 138, 144},
    {kScreenPuzzle, "TN_Certificate.act", "TNBonus1", "TNBonus2", "UI_TN_Certificate_Screen.bmc", "TN_Certificate.bmc",
     132, 139, 144},
    {kScreenRhythm, "TR_Certificate.act", "TRBonus1", "TRBonus2", "UI_TR_Certificate_Screen.bmc", "TR_Certificate.bmc",
     133, 140, 143},
};

// A row's index is also what CertificateScreen builds into its bonus line state.
u32 CertificateRowIndex(u16 activityId) {
    for (u32 k = 0; k < kCertificateRowCount; ++k) {
        if (kCertificateRows[k].activityId == activityId) return k;
    }
    return 0;
}

const CertificateRow& CertificateRowOf(u16 activityId) { return kCertificateRows[CertificateRowIndex(activityId)]; }

String CurrentPlayerName() {
    App* app = TheApp();
    // Both the app and its player file may be null; the name is then empty.
    return app && app->playerFile ? app->playerFile->GetName() : String("");
}
