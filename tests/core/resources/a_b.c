Bez znacznika
£ódŸ
