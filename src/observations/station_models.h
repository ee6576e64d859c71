// Station models: the sky cover at the station, the wind symbol from it, the
// weather and tendency symbols and the temperature, dew point and pressure
// around it, placed on the plan view and rejected when their box would
// overlap a model already placed (the first placed wins).
#pragma once
#include <array>
#include <cstdint>

#include "observations/state.h"

namespace kest {

// Extents of a model around its station in window pixels.
struct OverlapBox {
    float left = 0.0f, right = 0.0f, upper = 0.0f, lower = 0.0f;
};

// Places and draws one station's values (converted in place to the station
// units of the settings). overlapSwitch 0: no overlap rejection. Status 0
// drawn or off the window, 1 rejected for overlap.
void STATIONPLOT(std::array<float, 15>& values, PlacedModelList& placed, const OverlapBox& box,
                 float overlapSwitch, int32_t& status);
// The box of a model using the first `positions` rows of the position table;
// bit 0 of flags: the model has a wind symbol. A size factor of 2000 is a
// model of full size (one panel), 500 one of a quarter panel.
void SFMCOF(int32_t positions, int32_t flags, float sizeFactor, OverlapBox& box, int32_t& status);
// 0 when the model at (column, row) overlaps none placed, else 1.
int32_t SFMOVR(float column, float row, const PlacedModelList& placed, const OverlapBox& box);
// Draws the model at device position (x, y) of the station at latitude,
// longitude (west positive).
void SFMPLT(float x, float y, float latitude, float longitude, const std::array<float, 15>& values,
            int32_t& status);

namespace observations {
// Empties the list for models of this box.
void clearPlacedModels(PlacedModelList& placed, const OverlapBox& box);
// Records a model placed at the pixel position; past the room of the list
// the models are no longer recorded (said once in the log).
void placeModel(PlacedModelList& placed, float x, float y);
// Wind speed (m/s) and temperature (Celsius) in the station units of the
// settings; missing values stay missing.
float stationWindSpeed(float metresPerSecond);
float stationTemperature(float celsius);
// A value rounded to a whole number, halves away from zero, without blanks.
std::string stationNumberText(float v);
}  // namespace observations

}  // namespace kest
