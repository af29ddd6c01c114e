/*
 * Sets up the 6-7-2 network shape ladybugs share.
 */
#include "actors/LadybugBrain.hpp"

#include "brain/FixedNet.hpp"

#include <cassert>

LadybugBrain::LadybugBrain(ReceptorCoding coding)
    : brain(inputCount, outputCount)
    , receptorCoding(coding)
{
    brain.addLayer(hiddenCount);
    // Genes are sized by this count but read by FixedNet, so both must agree.
    assert((brain.weightCount() == FixedNet<inputCount, hiddenCount, outputCount>::weightCount));
}
