/*
 * Joins the facts, texts and calculate of engine4 in one row, built on the first call and shared
 * by later ones.
 */
#include "engine4/calculate.h"
#include "engine4/engine_facts.h"
#include "output/variant_texts.h"
#include "programs/variants.h"

const Variant& rotaplan4Variant() {
  static const Variant row{engine4::facts(), fourDayTexts(), &engine4::calculate};
  return row;
}
