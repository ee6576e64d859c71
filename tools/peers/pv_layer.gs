* Potential vorticity of the 850-500 hPa layer on the sample, 1e4 x PV in
* K m2 kg-1 s-1, by centred differences (cdiff) over the sphere:
*   PV = g [ (u500 - u850) d(thb)/dy - (v500 - v850) d(thb)/dx
*            + (zeta + f)(th500 - th850) ] / (100 Pa (850 - 500))
* with thb, ub, vb the layer means and zeta the relative vorticity of the mean
* wind. Writes lat, lon and the value at every fifth degree from 30 N to 65 N.
*   grads -blc "run pv_layer.gs <descriptor> <table>"
function main(args)
  ctl = subwrd(args, 1)
  table = subwrd(args, 2)
  'open 'ctl
  'set x 1 73'
  'set y 1 37'
  rad = 3.14159265358979/180
  'define th8 = t850*pow(1000/850, 0.2857143)'
  'define th5 = t500*pow(1000/500, 0.2857143)'
  'define thb = (th8 + th5)/2'
  'define ub = (u850 + u500)/2'
  'define vb = (v850 + v500)/2'
  'define dx = cdiff(lon, x)*'rad'*6371200*cos(lat*'rad')'
  'define dy = cdiff(lat, y)*'rad'*6371200'
  'define eta = cdiff(vb, x)/dx - cdiff(ub, y)/dy + 2*7.292e-5*sin(lat*'rad')'
  'define pv = 1e4*9.80616*((u500 - u850)*cdiff(thb, y)/dy - (v500 - v850)*cdiff(thb, x)/dx + eta*(th5 - th8))/35000'
  rc = write(table, '* lat lon 1e4xPV of the 850-500 hPa layer, GrADS cdiff')
  lat = 30
  while (lat <= 65)
    lon = 5
    while (lon <= 355)
      'set lat 'lat
      'set lon 'lon
      'd pv'
      value = subwrd(result, 4)
      rc = write(table, lat' 'lon' 'value)
      lon = lon + 30
    endwhile
    lat = lat + 5
  endwhile
  rc = close(table)
  'quit'
