/*
 * Joins the facts, texts and calculate of engine5 in one row, built on the first call and shared
 * by later ones.
 */
#include "engine5/calculate.h"
#include "engine5/engine_facts.h"
#include "output/variant_texts.h"
#include "programs/variants.h"

const Variant& rotaplan5Variant() {
  static const Variant row{engine5::facts(), fiveDayTexts(), &engine5::calculate};
  return row;
}
