#pragma once
// The reward screen of the activities: the hub's city with Telvo saying the
// activity's two bonus lines, and a glowing certificate button whose preview, once
// confirmed, prints the certificate with the player's name. The back button returns to
// the hub. It shares the hub's id and builds everything when it enters.
#include "game/framework/Screen.h"

class AnimatedImage;
class AnimSprite;
class GlowAnimSprite;
class GlowSprite;
class RectTable;
class SequenceSprite;
class Sprite;
class TalkingSprite;

// The screen's own events, all to the screen.
enum CertificateEvent : u32 {
    kCertificateGesture = 1003,
    kCertificateButtonPressed = 1500,
    kCertificateTelvoDone = 1600,
};

class CertificateScreen : public Screen {
  public:
    // The screen id of the activity the certificate is for.
    explicit CertificateScreen(u32 activityId);
    ~CertificateScreen() override;

    bool HandleEvent(Event* event) override;
    bool Contains(Point* where) override;
    bool MouseDown(Point* where, u16 button, u32 modifiers, u16 clickCount) override;
    void MouseMoved(Point* where) override;
    u16 GetScreenId() override;
    void Enter() override;
    void Leave() override;

    // The preview; true when the child asked to print.
    bool ShowPreview();
    // Prints the certificate; failures are shown to the child, not returned.
    void Print();

    u32 activityId;
    // 0 none; 2k + 1 while the first and 2k + 2 while the second line of row k plays.
    u32 bonusLineState = 0;
    Sprite* foreground = nullptr;
    Sprite* city = nullptr;
    AnimSprite* ships = nullptr;
    SequenceSprite* mentorBody = nullptr;
    TalkingSprite* mentorTalking = nullptr;
    AnimatedImage* mentorImage = nullptr;  // owned
    GlowSprite* certificateGlow = nullptr;
    GlowAnimSprite* interfaceGlow = nullptr;
    RectTable* certificateRects = nullptr;  // owned

  private:
    void AddScene();
    void AddMentor();
    void AddGlows();
    void FadeInScene();
    void MentorSequenceDone();
    void LineEnded(i32 param);
    void SayBonusLine(const char* key);
    void ButtonPressed();
    void BackPressed();
};
