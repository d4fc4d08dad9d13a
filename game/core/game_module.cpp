// Anchor of the game library; the game's components register themselves from their own files.
namespace game_module {
int linked = 1;
}
