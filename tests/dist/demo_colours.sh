# Sourced by the picture checks: demo_colours PICTURE prints how many of its pixels are the
# demo scene's red sphere, green cube and blue box ("RED GREEN BLUE"; the background is grey).
demo_colours() {
  convert "$1" -depth 8 txt:- | awk -F'[(),]' 'NR > 1 {
    r = $3; g = $4; b = $5
    if (r > 150 && g < 90 && b < 90) red++
    if (g > 150 && r < 110 && b < 110) green++
    if (b > 150 && r < 110 && g < 150) blue++
  } END { print red + 0, green + 0, blue + 0 }'
}
