#pragma once
// The frame of the extras' menu-type screens: a system background picture,
// the part group's side row with its screen title and help picture, and
// whatever grid the screen shows between them. These helpers open the
// screen, run the row once a frame and draw the layers in their order; the
// scene keeps its own help number and acts on what the row reports.

#include "game/scenes/side_button_row.h"
#include "game/shell/button_list.h"

class CPartGroup;
class CPlane;
class CScene;

// The background every extras screen draws first.
constexpr int kMenuBackground = 226;

// Applies the row's table, shows the group's parts, sets the screen title
// and shows the help picture.
void OpenMenuScreen(CPartGroup* group, const CSideButtonRow& row, int title, int help);

// Sets the state of button i (1 enabled, 0 disabled); nothing without a row.
void EnableRowButton(CPartGroup* group, int i, bool enabled);

// One frame of the row after the group's parts were updated: hover help and
// sounds, the choice and the cancel (see CSideButtonRow::Step); then the
// help picture shows help. Nothing is chosen without a row.
SideRowInput StepMenuRow(const CScene& scene, const CSideButtonRow& row, int& help);

// The row of the paged selects (CG gallery, recollections): button 0 turns
// to the next page and button 1 to the previous one, both stopping at the
// ends; buttons 2..5 answer {sceneNo, targets[i]}; a cancel answers
// {sceneNo, 5}, the title. Gives the page to show.
int StepPagedRow(CScene& scene, int sceneNo, const SideRowInput& input, int page, int lastPage,
                 const int (&targets)[CButtonGroup::kCount]);

// System background picture n copied to (0, 0).
void DrawMenuBackground(CPartGroup* group, CPlane* target, int n = kMenuBackground);
// The group's parts, then the help picture.
void DrawMenuOverlay(CPartGroup* group, CPlane* target);
