#pragma once
// Each level registers its own classes from its own folder.

namespace game {

void RegisterLevel003Classes();
void RegisterLevel004Classes();
void RegisterLevel005Classes();
void RegisterLevel006Classes();
void RegisterLevel007Classes();
void RegisterLevel008Classes();

}  // namespace game
