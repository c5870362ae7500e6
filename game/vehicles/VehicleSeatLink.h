#pragma once

class CharacterControlEntity;
class VehicleInteractive;

// Seats a character at once, without the entry motion (scripted starts).
void PresetDriver(VehicleInteractive& seat, CharacterControlEntity& controlEntity);
